/*
 * Tests the framework's service objects: the registry of foreign service providers, users and
 * their settings, system settings, the exchange helpers and the input validators. Many of them are
 * reached through process-wide singletons, so the tests stay independent only because those are
 * released between them; the fixture does it around its tests, and the plain tests at the end
 * release for themselves. A release in the middle of a test stands in for a process restart: what
 * can still be read afterwards must come from a store or the database. The current user is
 * separate state that outlives such a release.
 */
#include <gtest/gtest.h>

#include "YAF32U.h"
#include "support/TestSupport.h"
#include "yrl/YXmlExchange.h"
#include "ydi/YDataBase.h"

#include <filesystem>

namespace {

// Minimal provider that answers a call with success and leaves the reply pointer and the error
// untouched, so the tests exercise only registration and lookup by the key given here.
class EchoProvider : public IForeignServiceProvider {
public:
    explicit EchoProvider(Y_LStringW key) : m_key(std::move(key)) {}
    Y_LStringW GetModuleKey() const override { return m_key; }
    bool ProcessServiceCall(const Y_LStringW&, const Y_ExchangeItemClass&, Y_ExchangeContainerInfo*,
                            std::unique_ptr<Y_ExchangeItemClass>&, Y_Error&) override
    {
        return true;
    }
    Y_LStringW m_key;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { Y_SingletonManager::ReleaseAll(); }
    // The current user has to be put back by hand, because tests below change it and ReleaseAll
    // does not reset it.
    void TearDown() override
    {
        Y_SingletonManager::ReleaseAll();
        Y_CurrentUser::Set({"tester", "TST", Y_ID(7)});
    }
};

TEST_F(ServicesTest, RegistryFindsProvidersByKeyIgnoringCase)
{
    auto* reg = Y_DynamicForeignServiceRegistry::GetInstance();
    ASSERT_TRUE(reg->RegisterService(std::make_unique<EchoProvider>("ypm")));
    // Keys are compared without case, so this is a duplicate of "ypm" and the first provider
    // stays.
    EXPECT_FALSE(reg->RegisterService(std::make_unique<EchoProvider>("YPM")));
    EXPECT_FALSE(reg->RegisterService(nullptr));
    // Registered by address and not owned by the registry, so it must be unregistered before this
    // local object goes out of scope. The UnRegisterService call below does that as well as
    // testing the removal.
    EchoProvider external("nolv");
    ASSERT_TRUE(reg->RegisterExternalService(&external));

    Y_Error err;
    EXPECT_TRUE(reg->IsServiceRegistered("Ypm"));
    EXPECT_EQ(reg->GetServiceProvider("NOLV", err), &external);
    // An unknown key gives null and also adds an entry to err, which the successful lookup before
    // it had no reason to fill.
    EXPECT_EQ(reg->GetServiceProvider("tamv", err), nullptr);
    EXPECT_TRUE(err.ContainsKey("YAF_ERR_FOREIGNSERVICE_NOT_REGISTERED"));

    EXPECT_TRUE(reg->UnRegisterService("nolv"));
    EXPECT_FALSE(reg->IsServiceRegistered("nolv"));
    EXPECT_FALSE(reg->UnRegisterService("nolv"));
}

TEST_F(ServicesTest, InitServiceBuildsAProviderOnceFromItsFactory)
{
    auto* reg = Y_DynamicForeignServiceRegistry::GetInstance();
    int builds = 0;
    Y_LStringW seenModule;
    // The factory captures locals of this test by reference, so it must not run after the test
    // body ends. It counts its calls and keeps the module name it was handed.
    reg->RegisterServiceFactory("dorv", [&](const Y_LStringW& module, IWorkSpace*, Y_Error&) {
        ++builds;
        seenModule = module;
        return std::make_unique<EchoProvider>("dorv");
    });
    Y_Error err;
    EXPECT_TRUE(reg->InitService("DORV", true, "dorv_bp", nullptr, err));
    EXPECT_TRUE(reg->InitService("dorv", true, "dorv_bp", nullptr, err));   // already there
    // Two InitService calls but one build: the second finds the provider under the other spelling
    // of the key and does not run the factory.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(seenModule, "dorv_bp");
    EXPECT_NE(reg->GetServiceProvider("dorv", err), nullptr);
    EXPECT_TRUE(err.IsEmpty());

    // With neither a provider nor a factory under the key, the error is "unknown", as opposed to
    // the "init" error of a factory that ran and failed.
    EXPECT_FALSE(reg->InitService("extuxe", true, "dorv_bp", nullptr, err));
    EXPECT_TRUE(err.ContainsKey("YAF_ERR_FOREIGNSERVICE_UNKNOWN"));

    // A factory reports failure by returning null; the detail it adds must survive in the error
    // the caller sees, next to the registry's own entry.
    reg->RegisterServiceFactory("broken", [](const Y_LStringW&, IWorkSpace*, Y_Error& e) {
        e.AddTailDetailError("no database");
        return std::unique_ptr<IForeignServiceProvider>();
    });
    Y_Error err2;
    EXPECT_FALSE(reg->InitService("broken", true, "dorv_bp", nullptr, err2));
    EXPECT_TRUE(err2.ContainsKey("YAF_ERR_FOREIGNSERVICE_INIT"));
    EXPECT_NE(err2.ToText().str().find("no database"), std::string::npos);
    // With the flag false the failure shows only in the return value: err stays empty although the
    // factory adds a detail to the error it is given.
    Y_Error quiet;
    EXPECT_FALSE(reg->InitService("broken", false, "dorv_bp", nullptr, quiet));
    EXPECT_TRUE(quiet.IsEmpty());
    EXPECT_FALSE(reg->IsServiceRegistered("broken"));
}

TEST_F(ServicesTest, UserManagerKnowsTheCurrentUserAndAddedUsers)
{
    Y_CurrentUser::Set({"planer", "PL", Y_ID(42)});
    // The settings object derives its user from Y_CurrentUser: no AddUser call has been made yet,
    // but GetUserPtr already answers, and GetUser gives the short name "PL".
    Y_Settings* s = YGetSettings();
    ASSERT_NE(s->GetUserPtr(), nullptr);
    EXPECT_EQ(s->GetUserPtr()->GetKey(), "planer");
    EXPECT_EQ(s->GetUser(), "PL");

    IUserManager* users = s->GetUserManager();
    s->AddUser(Y_User("meister", "Hans Meister", Y_ID(43)));
    s->AddUser(Y_User("leer", "", Y_ID(44)));
    // The same object must come back by id and as the current user, not just an equal one.
    EXPECT_EQ(users->GetUserById(Y_ID(42)), s->GetUserPtr());
    EXPECT_EQ(users->GetUser("MEISTER")->GetName(), "Hans Meister");
    // An owner text is the user key, optionally followed by "@" and more. "meister@werk2:4711" is
    // cut to "meister", which finds the user with id 43.
    EXPECT_EQ(users->GetUserByOwnerText("meister@werk2:4711")->GetId(), Y_ID(43));
    // A user with an empty name is still found; only an unknown or empty key, as in the next two
    // checks, gives null.
    EXPECT_EQ(users->GetUserByOwnerText("leer")->GetName(), "");
    EXPECT_EQ(users->GetUserByOwnerText("fremd@werk2:1"), nullptr);
    EXPECT_EQ(users->GetUserByOwnerText(""), nullptr);

    // The host's entry of the current user wins over the one made from the login.
    s->AddUser(Y_User("planer", "Petra Planer", Y_ID(42), "PP"));
    EXPECT_EQ(s->GetUserPtr()->GetName(), "Petra Planer");
    EXPECT_EQ(s->GetUser(), "PP");
}

class MemoryStore : public IUserSettingStore {
public:
    bool Load(const Y_LStringW& u, const Y_LStringW& k, const Y_LStringW& e, std::vector<std::uint8_t>& b) override
    {
        auto it = rows.find((u + "/" + k + "/" + e).str());
        // On a miss the caller's buffer is left as it was.
        if (it == rows.end()) return false;
        b = it->second;
        return true;
    }
    bool Save(const Y_LStringW& u, const Y_LStringW& k, const Y_LStringW& e, const std::vector<std::uint8_t>& b,
              Y_Error& err) override
    {
        // The switch is tested before the row is written, so a failed save leaves an older value
        // in place.
        if (failSave) {
            err.AddTailDetailError("disk full");
            return false;
        }
        rows[(u + "/" + k + "/" + e).str()] = b;
        return true;
    }
    bool Remove(const Y_LStringW& u, const Y_LStringW& k, const Y_LStringW& e) override
    {
        return rows.erase((u + "/" + k + "/" + e).str()) > 0;
    }
    std::map<std::string, std::vector<std::uint8_t>> rows;
    bool failSave = false;
};

TEST_F(ServicesTest, UserSettingsArePerUserAndReachTheStore)
{
    Y_CurrentUser::Set({"planer", "PL", Y_ID(42)});
    Y_Settings* s = YGetSettings();
    // The settings object gets only the address of this store, so the store must be detached
    // before the test ends.
    MemoryStore store;
    s->SetUserSettingStore(&store);

    Y_Archive rect;
    rect.StoreInt32(10);
    rect.StoreInt32(20);
    ASSERT_TRUE(s->SetUserSetting("DORVREPORT", "DORV_BELEG_OVERVIEW", rect));
    Y_Archive back;
    // Read back under lower-case keys; the archive arrives ready to read from its start, without a
    // Reset.
    ASSERT_TRUE(s->GetUserSetting("dorvreport", "dorv_beleg_overview", back));
    std::int32_t x = 0, y = 0;
    EXPECT_TRUE(back.LoadInt32(x) && back.LoadInt32(y));
    EXPECT_EQ(x + y, 30);
    // The row carries the user's key in front, which is what keeps the settings of two users
    // apart.
    EXPECT_EQ(store.rows.count("planer/DORVREPORT/DORV_BELEG_OVERVIEW"), 1u);

    Y_CurrentUser::Set({"meister", "MS", Y_ID(43)});
    EXPECT_FALSE(s->GetUserSetting("DORVREPORT", "DORV_BELEG_OVERVIEW", back));

    // A value stored by an earlier process is read from the store.
    Y_SingletonManager::ReleaseAll();
    // The release destroyed the old settings object, so the pointer must be fetched again and the
    // store attached again.
    s = YGetSettings();
    s->SetUserSettingStore(&store);
    Y_CurrentUser::Set({"planer", "PL", Y_ID(42)});
    EXPECT_TRUE(s->GetUserSetting("DORVREPORT", "DORV_BELEG_OVERVIEW", back));

    store.failSave = true;
    Y_Error err;
    EXPECT_FALSE(s->SetUserSettingText("DORVREPORT", "X", "neu", &err));
    EXPECT_TRUE(err.ContainsKey("YAF_ERR_USERSETTING_STORE"));
    Y_LStringW text;
    EXPECT_FALSE(s->GetUserSettingText("DORVREPORT", "X", text));   // a failed store keeps nothing
    // Detach the store before it goes out of scope, since the settings singleton lives on until
    // TearDown.
    s->SetUserSettingStore(nullptr);
}

TEST_F(ServicesTest, UserSettingsAreKeptInTheDatabase)
{
    Y_CurrentUser::Set({"planer", "PL", Y_ID(42)});
    // Declared before the databases so that it is destroyed after them, when the files in it are
    // closed.
    TempDir dir;
    {
        // No setting store is attached here: an open database is enough for settings to be saved,
        // and the inner scope closes it before the simulated restart.
        Y_DataBase db;
        ASSERT_TRUE(db.Open(dir.File("settings.db")));
        EXPECT_TRUE(YGetSettings()->SetUserSettingText("DORVREPORT", "Größe", "800x600"));
        // The second write to the same entry replaces the first, so 1024x768 is the value to be
        // found later.
        EXPECT_TRUE(YGetSettings()->SetUserSettingText("DORVREPORT", "Größe", "1024x768"));
    }
    Y_SingletonManager::ReleaseAll();   // as in a new process
    Y_DataBase db;
    ASSERT_TRUE(db.Open(dir.File("settings.db")));
    Y_LStringW text;
    // The lookup also folds the umlaut, "Ö" against "ö", so plain ASCII folding would not be
    // enough. The current user is still planer, as ReleaseAll does not touch it.
    ASSERT_TRUE(YGetSettings()->GetUserSettingText("dorvreport", "GRÖßE", text));   // keys ignore case
    EXPECT_EQ(text, "1024x768");
    Y_CurrentUser::Set({"meister", "MS", Y_ID(43)});
    EXPECT_FALSE(YGetSettings()->GetUserSettingText("DORVREPORT", "Größe", text));
    Y_CurrentUser::Set({"planer", "PL", Y_ID(42)});
    EXPECT_TRUE(YGetSettings()->RemoveUserSetting("DORVREPORT", "Größe"));
    // Drops what the settings object holds in memory, so the failing read proves that the removal
    // reached the database.
    Y_SingletonManager::ReleaseAll();
    EXPECT_FALSE(YGetSettings()->GetUserSettingText("DORVREPORT", "Größe", text));
}

TEST_F(ServicesTest, SystemSettingsGiveDirectoriesAndIdentifiers)
{
    ISystemSettings* sys = YGetSettings()->GetSystemSetting();
    EXPECT_FALSE(sys->GetBaseDirectory().IsEmpty());
    EXPECT_TRUE(sys->GetPictureDirectory().StartsWith(sys->GetBaseDirectory()));
    EXPECT_FALSE(sys->GetVersionIdent().IsNull());
    EXPECT_NE(sys->GetVersionIdent(), sys->GetMandatorIdent());

    sys->SetValue(ISystemSettings::KeyMandatorIdent, "{0123ABCD-0000-4000-8000-00000000002A}");
    // The text form is normalised: braces are accepted on input, but the output has none and is in
    // lower case.
    EXPECT_EQ(sys->GetMandatorIdent().ToString(), "0123abcd-0000-4000-8000-00000000002a");
    Y_Guid g;
    // The last group has 11 digits here instead of 12, and in the next line its 12th character is
    // no hex digit. A failed parse must leave the value null.
    EXPECT_FALSE(g.FromString("0123abcd-0000-4000-8000-00000000002"));
    EXPECT_FALSE(g.FromString("0123abcd-0000-4000-8000-00000000002g"));
    EXPECT_TRUE(g.IsNull());
}

}  // namespace

namespace {

TEST(ModulHelperTest, KeyPresenceAndDataLog)
{
    Y_ExchangeItemClass reply("service_data");
    reply.AddItem(std::make_unique<Y_ExchangeValue>("id", X_Id(Y_ID(5))));
    // An item without a value counts as present: the check asks whether the key exists, not
    // whether it is filled.
    reply.AddItem(std::make_unique<Y_ExchangeValue>("leer"));
    Y_Error err;
    EXPECT_TRUE(Y_YAFModulHelper::CheckXKeyPresence(&reply, Y_String_Array{"ID", "leer"}, &err));
    EXPECT_FALSE(Y_YAFModulHelper::CheckXKeyPresence(&reply, Y_String_Array{"id", "key"}, &err));
    EXPECT_FALSE(Y_YAFModulHelper::CheckXKeyPresence(nullptr, "id"));
    // Only the second call adds an entry, naming the missing "key". The first succeeds and the
    // null reply is checked without an error object.
    ASSERT_EQ(err.GetCount(), 1);
    EXPECT_EQ(err.GetAt(0)->params, (std::vector<Y_LStringW>{"key"}));

    TempDir dir;
    ISystemSettings* sys = YGetSettings()->GetSystemSetting();
    EXPECT_TRUE(Y_YAFModulHelper::LogXMLData("Data", "LOG_X", &reply));   // no log directory: nothing written
    sys->SetValue(Y_YAFModulHelper::KeyXmlDataLogDirectory, dir.Path().string());
    // The characters ".", ".", "/" and the space each become "_". With the separator after the log
    // name that makes four underscores in a row before "Fertigungs".
    EXPECT_TRUE(Y_YAFModulHelper::LogXMLData("../Fertigungs Daten", "LOG_FERTIGUNGSAUFTRAGSINFODATA", &reply));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        ++files;
        // The data name cannot leave the log directory.
        EXPECT_EQ(e.path().filename().string().rfind("LOG_FERTIGUNGSAUFTRAGSINFODATA____Fertigungs_Daten_", 0), 0u);
        // Logged data holds personal data: nobody but the owner may read it.
        EXPECT_EQ(std::filesystem::status(e.path()).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        Y_Error loadErr;
        auto back = Y_ExchangeItemDOMLoader::CreateFromXMLFile(e.path().string(), loadErr);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->GetExchangeItemClass()->HasItem("id"));
    }
    // Proves that the loop ran at all, and that two calls left just the one file.
    EXPECT_EQ(files, 1);
    // This test has no fixture, so it drops the log directory setting itself; otherwise later
    // tests would log into a deleted folder.
    Y_SingletonManager::ReleaseAll();
}

}  // namespace

namespace {

TEST(ValidatorTest, KeysAndNumbers)
{
    auto key = Y_Uc_Basis::CreateKeyValidator(8);
    ASSERT_NE(key, nullptr);
    struct Case {
        const char* value;
        bool valid;
    };
    // The limit of 8 counts characters, not bytes: the umlaut key takes 17 bytes in UTF-8 and
    // passes, while "FA-000012" has nine characters and fails. Blanks at either end and a tab are
    // refused, an apostrophe is allowed.
    const Case keys[] = {
        {"FA-00001", true}, {"ÄÖÜäöüß€", true},   // eight characters, more bytes
        {"FA-000012", false}, {"", false}, {" FA1", false}, {"FA1 ", false}, {"FA\t1", false}, {"O'Hara", true},
    };
    for (const Case& c : keys) {
        Y_LStringW detail;
        EXPECT_EQ(key->Check(c.value, detail) == Y_Validator::Valid, c.valid) << c.value;
        // The detail text must be filled exactly when the value is refused.
        EXPECT_EQ(detail.IsEmpty(), c.valid) << c.value;
    }
    // A maximum length of zero could accept no key, so no validator is made.
    EXPECT_EQ(Y_Uc_Basis::CreateKeyValidator(0), nullptr);

    Y_Error err;
    EXPECT_TRUE(Y_Uc_Basis::IsValidKeyString("A", &err));
    EXPECT_FALSE(Y_Uc_Basis::IsValidKeyString("   ", &err));
    EXPECT_TRUE(err.ContainsKey("YAF_ERR_KEY_EMPTY"));

    // Both bounds belong to the range. Blanks around the number are ignored, but the rest must be
    // a number as a whole, so "2x" is not read as 2.
    auto weeks = YGetSettings()->GetStdValidatorFactory()->CreateIntegerValidator(1, 52);
    EXPECT_TRUE(weeks->IsValid("1"));
    EXPECT_TRUE(weeks->IsValid(" 52 "));
    EXPECT_FALSE(weeks->IsValid("53"));
    EXPECT_FALSE(weeks->IsValid("0"));
    EXPECT_FALSE(weeks->IsValid("2x"));
    Y_SingletonManager::ReleaseAll();
}

}  // namespace

/*
 * Holds the process-wide settings: installation values, known users and the current user's own
 * settings. User settings pass through one private read and one private write, which keep a memory
 * copy in front of the installed store; the public archive and text methods convert to and from
 * bytes. The current login is fetched anew for each user lookup and user setting, so a change of
 * login takes effect with the next call. The three parts each guard their data with a mutex of
 * their own.
 */
#include "yaf/YSettings.h"

#include <filesystem>
#include <random>

#include "yaf/YUserSettingStore.h"

namespace {

void ReleaseSettings(bool byManager);
constinit Y_SingletonSlot<Y_Settings> s_settings(&ReleaseSettings, "YAF32U");
void ReleaseSettings(bool byManager) { s_settings.Release(byManager); }

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Y_LStringW DefaultBaseDirectory()
{
    // An empty DORV_HOME counts as unset. A working directory that cannot be read is reported
    // through ec instead of an exception, and "." takes its place.
    const char* home = std::getenv("DORV_HOME");
    if (home && *home) return Y_LStringW(home);
    std::error_code ec;
    auto cwd = std::filesystem::current_path(ec);
    return Y_LStringW(ec ? std::string(".") : cwd.string());
}

Y_LStringW SettingKey(const Y_LStringW& user, const Y_LStringW& key, const Y_LStringW& entry)
{
    // The separator keeps the parts apart: without it "ab" with "c" and "a" with "bc" would give
    // the same key. Case is ignored by the comparison of the map, not here.
    return user + "\x1f" + key + "\x1f" + entry;
}

}  // namespace

// ---- Y_Guid ----

Y_Guid Y_Guid::Generate()
{
    static std::mutex m;
    // Seeded once and shared by all callers; the mutex is needed because each draw changes the
    // state of the generator.
    static std::mt19937_64 gen{std::random_device{}()};
    Y_Guid g;
    std::lock_guard lock(m);
    for (std::size_t i = 0; i < 16; i += 8) {
        std::uint64_t v = gen();
        for (std::size_t b = 0; b < 8; ++b) g.m_bytes[i + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    // Only the high half is replaced, so 0xab becomes 0x4b; the next line sets just the top two
    // bits, turning 0xff into 0xbf.
    g.m_bytes[6] = static_cast<std::uint8_t>((g.m_bytes[6] & 0x0f) | 0x40);   // version 4
    g.m_bytes[8] = static_cast<std::uint8_t>((g.m_bytes[8] & 0x3f) | 0x80);   // variant 1
    return g;
}

bool Y_Guid::FromString(const Y_LStringW& text)
{
    std::string s = text.str();
    if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return false;
    std::array<std::uint8_t, 16> bytes{};
    std::size_t n = 0;
    // Two digits make one byte ("4f" is 4 * 16 + 15 = 79), and the extra ++i passes the second
    // digit. A hyphen inside a pair fails as a digit; one too many between pairs leaves fewer than
    // 16 bytes, which the check after the loop refuses.
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '-') continue;
        int hi = HexValue(s[i]);
        int lo = i + 1 < s.size() ? HexValue(s[i + 1]) : -1;
        if (hi < 0 || lo < 0 || n >= 16) return false;
        bytes[n++] = static_cast<std::uint8_t>(hi * 16 + lo);
        ++i;
    }
    if (n != 16) return false;
    m_bytes = bytes;
    return true;
}

Y_LStringW Y_Guid::ToString() const
{
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (std::size_t i = 0; i < 16; ++i) {
        // Hyphens in front of bytes 4, 6, 8 and 10 give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += digits[m_bytes[i] >> 4];
        s += digits[m_bytes[i] & 0x0f];
    }
    return Y_LStringW(std::move(s));
}

bool Y_Guid::IsNull() const
{
    for (auto b : m_bytes)
        if (b) return false;
    return true;
}

Y_Guid ISystemSettings::GetVersionIdent() const
{
    // Starts as the null identifier and stays so when the stored text is missing or does not
    // parse.
    Y_Guid g;
    g.FromString(GetValue(KeyVersionIdent));
    return g;
}

Y_Guid ISystemSettings::GetMandatorIdent() const
{
    Y_Guid g;
    g.FromString(GetValue(KeyMandatorIdent));
    return g;
}

// ---- system settings ----

class Y_Settings::SystemSettings final : public ISystemSettings {
public:
    SystemSettings()
    {
        // The directories below are derived from this value once; setting another base directory
        // later does not move them.
        Y_LStringW base = DefaultBaseDirectory();
        m_values[KeyBaseDirectory] = base;
        m_values[KeyPictureDirectory] = base + "/pictures";
        m_values[KeyReportDirectory] = base + "/reports";
        m_values[KeyVersionIdent] = Y_Guid::Generate().ToString();
        m_values[KeyMandatorIdent] = Y_Guid::Generate().ToString();
    }
    Y_LStringW GetValue(const Y_LStringW& key) const override
    {
        std::lock_guard lock(m_mutex);
        auto it = m_values.find(key);
        return it == m_values.end() ? Y_LStringW() : it->second;
    }
    bool HasValue(const Y_LStringW& key) const override
    {
        std::lock_guard lock(m_mutex);
        return m_values.count(key) > 0;
    }
    void SetValue(const Y_LStringW& key, const Y_LStringW& value) override
    {
        std::lock_guard lock(m_mutex);
        m_values.insert_or_assign(key, value);
    }

private:
    mutable std::mutex m_mutex;
    std::map<Y_LStringW, Y_LStringW, Y_LessNoCase> m_values;
};

// ---- user manager ----

class Y_Settings::UserManager final : public IUserManager {
public:
    const Y_User* GetUser(const Y_LStringW& key) const override
    {
        // Has to run before the lock is taken, because SyncCurrent locks the same mutex and
        // std::mutex is not recursive.
        SyncCurrent();
        std::lock_guard lock(m_mutex);
        auto it = m_users.find(key);
        return it == m_users.end() ? nullptr : it->second.get();
    }
    const Y_User* GetUserById(const Y_ID& id) const override
    {
        SyncCurrent();
        std::lock_guard lock(m_mutex);
        for (const auto& [k, u] : m_users)
            if (u->GetId() == id) return u.get();
        return nullptr;
    }
    const Y_User* GetUserByOwnerText(const Y_LStringW& ownerText) const override
    {
        Y_LStringW t = ownerText;
        t.Trim();
        // The whole text is tried first, so a login that itself contains one of the separators is
        // still found. Otherwise "meier@pc7:4120" is cut at position 5 and "meier" is looked up; a
        // text that starts with a separator names nobody.
        if (const Y_User* u = GetUser(t)) return u;
        const std::string& s = t.str();
        std::size_t cut = s.find_first_of(" @:/(,");
        return cut == std::string::npos || cut == 0 ? nullptr : GetUser(Y_LStringW(s.substr(0, cut)));
    }
    const Y_User* GetCurrentUser() const override
    {
        Y_LStringW login = SyncCurrent();
        return login.IsEmpty() ? nullptr : GetUser(login);
    }
    // Entries are updated in place, so pointers handed out stay valid until RemoveAll.
    void Put(const Y_User& user)
    {
        if (user.GetKey().IsEmpty()) return;
        std::lock_guard lock(m_mutex);
        auto& slot = m_users[user.GetKey()];
        if (slot) *slot = user;
        else slot = std::make_unique<Y_User>(user);
        // Remembered so that SyncCurrent does not overwrite this entry with the few data of the
        // login.
        m_added.Add(user.GetKey());
    }
    void RemoveAll()
    {
        std::lock_guard lock(m_mutex);
        m_users.clear();
        m_added.RemoveAll();
    }

private:
    // Makes sure the current user has an entry; a user the host added keeps the host's data.
    Y_LStringW SyncCurrent() const
    {
        Y_CurrentUser cur = Y_CurrentUser::Get();
        if (cur.login.IsEmpty()) return {};
        std::lock_guard lock(m_mutex);
        if (m_added.Contains(cur.login)) return cur.login;
        Y_User u(cur.login, cur.login, cur.id, cur.kuerzel);
        auto& slot = m_users[cur.login];
        if (slot) *slot = u;
        else slot = std::make_unique<Y_User>(u);
        return cur.login;
    }

    mutable std::mutex m_mutex;
    mutable std::map<Y_LStringW, std::unique_ptr<Y_User>, Y_LessNoCase> m_users;
    Y_String_Set m_added;
};

// ---- settings ----

Y_Settings::Y_Settings()
    : m_system(std::make_unique<SystemSettings>()), m_users(std::make_unique<UserManager>()),
      m_dbStore(std::make_unique<Y_DataBaseUserSettingStore>())
{
}
// Defined here, where SystemSettings and UserManager are complete; unique_ptr cannot delete types
// that the header only declares.
Y_Settings::~Y_Settings() = default;

Y_Settings* YGetSettings() { return s_settings.Get(); }

ISystemSettings* Y_Settings::GetSystemSetting() { return m_system.get(); }
IUserManager* Y_Settings::GetUserManager() { return m_users.get(); }

const Y_User* Y_Settings::GetUserPtr() const { return m_users->GetCurrentUser(); }

Y_LStringW Y_Settings::GetUser() const
{
    const Y_User* u = GetUserPtr();
    return u ? u->GetKuerzel() : Y_LStringW();
}

const Y_ValidatorFactory* Y_Settings::GetStdValidatorFactory() const
{
    // Read once: a second read could give null if another thread reset the factory between the
    // test and the return.
    const Y_ValidatorFactory* f = m_validators.load();
    return f ? f : &m_stdValidators;
}

void Y_Settings::SetStdValidatorFactory(const Y_ValidatorFactory* factory) { m_validators.store(factory); }

void Y_Settings::AddUser(const Y_User& user) { m_users->Put(user); }
void Y_Settings::RemoveAllUsers() { m_users->RemoveAll(); }

void Y_Settings::SetUserSettingStore(IUserSettingStore* store)
{
    std::lock_guard lock(m_mutex);
    m_store = store;
}

// Memory is asked first, then the store. A hit in the store is kept in memory; a miss is not, so
// the next call asks the store again. The store runs with m_mutex held and must therefore not call
// back into the user settings.
bool Y_Settings::Get(const Y_LStringW& key, const Y_LStringW& entry, std::vector<std::uint8_t>& bytes)
{
    Y_LStringW user = Y_CurrentUser::Get().login;
    std::lock_guard lock(m_mutex);
    auto it = m_userSettings.find(SettingKey(user, key, entry));
    if (it != m_userSettings.end()) {
        bytes = it->second;
        return true;
    }
    if (Store()->Load(user, key, entry, bytes)) {
        m_userSettings.insert_or_assign(SettingKey(user, key, entry), bytes);
        return true;
    }
    return false;
}

bool Y_Settings::Put(const Y_LStringW& key, const Y_LStringW& entry, const std::vector<std::uint8_t>& bytes, Y_Error* error)
{
    if (key.IsEmpty()) return false;
    Y_LStringW user = Y_CurrentUser::Get().login;
    std::lock_guard lock(m_mutex);
    Y_Error storeError;
    // The store comes first: memory takes the value only once it is saved, so a failed save leaves
    // the cached value in force. The caller's error gets the key and entry, then the store's own
    // reasons.
    if (!Store()->Save(user, key, entry, bytes, storeError)) {
        if (error) {
            error->AddTailErrKey("YAF_ERR_USERSETTING_STORE", {key, entry});
            error->AddTailError(storeError);
        }
        return false;
    }
    m_userSettings.insert_or_assign(SettingKey(user, key, entry), bytes);
    return true;
}

bool Y_Settings::GetUserSetting(const Y_LStringW& key, const Y_LStringW& entry, Y_Archive& value)
{
    std::vector<std::uint8_t> bytes;
    if (!Get(key, entry, bytes)) return false;
    value = Y_Archive(std::move(bytes));
    return true;
}

bool Y_Settings::SetUserSetting(const Y_LStringW& key, const Y_LStringW& entry, const Y_Archive& value, Y_Error* error)
{
    return Put(key, entry, value.GetBytes(), error);
}

bool Y_Settings::GetUserSettingText(const Y_LStringW& key, const Y_LStringW& entry, Y_LStringW& value)
{
    std::vector<std::uint8_t> bytes;
    if (!Get(key, entry, bytes)) return false;
    value = Y_LStringW(std::string(bytes.begin(), bytes.end()));
    return true;
}

bool Y_Settings::SetUserSettingText(const Y_LStringW& key, const Y_LStringW& entry, const Y_LStringW& value, Y_Error* error)
{
    const std::string& s = value.str();
    // Texts and archives share the same keys, so saving one replaces the other under the same key
    // and entry.
    return Put(key, entry, std::vector<std::uint8_t>(s.begin(), s.end()), error);
}

bool Y_Settings::RemoveUserSetting(const Y_LStringW& key, const Y_LStringW& entry)
{
    Y_LStringW user = Y_CurrentUser::Get().login;
    std::lock_guard lock(m_mutex);
    bool removed = m_userSettings.erase(SettingKey(user, key, entry)) > 0;
    // The store stands on the left of ||, so it is asked even when a memory copy was erased;
    // otherwise the next Get could load the setting again.
    removed = Store()->Remove(user, key, entry) || removed;
    return removed;
}

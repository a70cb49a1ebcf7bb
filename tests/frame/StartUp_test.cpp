// Bringing the component up: tables, use cases and the own service provider.
#include "Dorv/frame/YDorvServiceProvider.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "FrameFixture.h"

namespace {

// The tables in the order the component registers them.
const std::vector<std::string> kTables = {"FERTIGUNGSAUFTRAG", "FERTIGUNGSPOSITION", "FERTIGUNGSBELEG",
                                         "DorvEinstellungen"};

// The use cases the component has so far, in the order the root use case registers them.
const std::vector<std::string> kUseCases = {
    "Y_Uc_DorvFAuftragAuswaehlen",
    "Y_Uc_DorvFAuftragNeuAnlegen",  "Y_Uc_DorvFAuftragBearbeiten", "Y_Uc_DorvFAuftragValidieren",
    "Y_Uc_DorvFAuftragFieldServices",
    "Y_Uc_DorvBelegAuswaehlen",     "Y_Uc_DorvBelegBearbeiten",    "Y_Uc_DorvFPositionAuswaehlen",
    "Y_Uc_DorvFPositionBearbeiten", "Y_Uc_DorvExportieren", "Y_Uc_DorvUpgrade", "Y_Uc_DorvNummernkreis",
    "Y_Uc_DorvNummernkreis_FAufteilung",
    "Y_Uc_DorvEinstellungen",
    "Y_Uc_BaAufteilEinstellungen",
    "Y_Uc_FAufteilEinstellungen",
    "Y_Uc_FPlanungEinstellungen",
};

// A database that only notes which definitions it is given.
class RecordingDataBase : public IDataBase {
    Y_DECLARE_CLASSNAME(RecordingDataBase)
public:
    bool IsOpen() const override { return true; }
    Y_LStringW GetPath() const override { return {}; }
    bool RegisterDataContainerDef(const Y_DataContainerDef* def) override
    {
        // A null definition is noted as a name of its own and refused, so it would show up in the
        // comparison with kTables instead of crashing the test.
        registered.push_back(def ? def->GetTableName().str() : "(null)");
        return def != nullptr;
    }
    const Y_DataContainerDef* GetDataContDef(const Y_LStringW&) const override { return nullptr; }
    bool HasColumn(const Y_LStringW&) const override { return false; }
    bool TableExists(const Y_LStringW&) override { return false; }
    bool GetTableVersion(const Y_LStringW&, int&) override { return false; }
    bool SetTableVersion(const Y_LStringW&, int) override { return false; }
    bool GetTableInfos(std::vector<Y_TableInfo>&) override { return false; }

    // The table names in the order of registration, with repeats kept.
    std::vector<std::string> registered;
};

std::vector<std::string> TableNames(const Y_DataContainerDefList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.GetAt(i)->GetTableName().str());
    return names;
}

// A root use case that can lose its model, as when it could not be made.
class RootWithoutModel : public Y_Uc_Dorv {
public:
    using Y_Uc_Dorv::Y_Uc_Dorv;
    // Destroy leaves the object alive but without its model, which is the state Start has to
    // recognise.
    void DropModel() { Destroy(); }
};

class CountingMaster : public Y_RemoteMasterProcess {
public:
    // The counter belongs to the test and has to outlive the object, because the destructor still
    // writes to it.
    explicit CountingMaster(int& alive) : m_alive(alive) { ++m_alive; }
    ~CountingMaster() override { --m_alive; }
    bool SendMessageToProcess(const Y_LStringW& a, const Y_LStringW& b, const Y_LStringW& c) override
    {
        // The parts are joined with a bar, so an empty third part leaves one at the end: "open",
        // "FA-1" and "" give "open|FA-1|".
        sent = a + "|" + b + "|" + c;
        return true;
    }
    Y_LStringW sent;

private:
    int& m_alive;
};

TEST(RootUseCase, InitRegistersTheTablesInOrderAndOnlyWithADataBase)
{
    RecordingDataBase db;
    Y_WorkSpace ws;
    ws.SetDataBase(&db);
    Y_Uc_Dorv root(&ws);   // the constructor runs Init
    EXPECT_EQ(db.registered, kTables);
    EXPECT_TRUE(root.Init());
    // A second Init registers the tables again: the four names from the constructor become eight,
    // as the recording database keeps repeats.
    EXPECT_EQ(db.registered.size(), 2 * kTables.size());

    Y_DataContainerDefList owned;
    EXPECT_TRUE(root.EnumOwnedTables(owned));
    EXPECT_EQ(TableNames(owned), kTables);

    Y_WorkSpace noDataBase;
    Y_Uc_Dorv lonely(&noDataBase);
    // Init fails without a database, but the model is made all the same, so a failed Init does not
    // mean a missing model.
    EXPECT_FALSE(lonely.Init());
    EXPECT_NE(lonely.GetModel(), nullptr);
}

TEST(RootUseCase, StartFailsWithoutModelAndRegistersNothing)
{
    RecordingDataBase db;
    Y_WorkSpace ws;
    ws.SetDataBase(&db);
    // This is a plain TEST without the fixture, which would start the component itself and so fill
    // the registries that have to be empty below.
    RootWithoutModel root(&ws);
    root.DropModel();
    EXPECT_TRUE(root.IsInValid());
    EXPECT_FALSE(root.Start());
    EXPECT_EQ(YGetUcServer()->GetRegisteredNames().GetSize(), 0);
    EXPECT_FALSE(Y_DynamicForeignServiceRegistry::GetInstance()->IsServiceRegistered("dorv"));
}

TEST(RootUseCase, AnAdoptedMasterProcessIsOwnedAndReplaced)
{
    Y_WorkSpace ws;
    int alive = 0;
    auto root = std::make_unique<Y_Uc_Dorv>(&ws);
    // Nobody has been adopted yet, so there is no one to take the message.
    EXPECT_FALSE(root->SendInterProcessMessage("a", "b"));
    root->AdoptRemoteMasterProcess(std::make_unique<CountingMaster>(alive));
    auto second = std::make_unique<CountingMaster>(alive);
    // The raw pointer is taken before the move empties the unique_ptr. It is valid while the root
    // holds this master.
    CountingMaster* master = second.get();
    root->AdoptRemoteMasterProcess(std::move(second));
    // Two masters were alive before the second adoption; taking it over destroyed the first.
    EXPECT_EQ(alive, 1);
    EXPECT_TRUE(root->SendInterProcessMessage("open", "FA-1"));
    EXPECT_EQ(master->sent, "open|FA-1|");
    // Destroying the root has to take the adopted master with it, which brings the counter to 0.
    root.reset();
    EXPECT_EQ(alive, 0);
}

class StartUp : public FrameFixture {};

TEST_F(StartUp, TheTablesUseCasesAndOwnProviderAreThere)
{
    for (const std::string& table : kTables) {
        int version = 0;
        // A version can be read for a table once it has been set up in the database, so this
        // checks more than its registration.
        EXPECT_TRUE(m_db.GetTableVersion(table, version)) << table;
    }
    Y_String_Array names = YGetUcServer()->GetRegisteredNames();
    std::vector<std::string> registered;
    // The root's own name is left out, because kUseCases lists what the root registers. The rest
    // keeps its order for the comparison.
    for (int i = 0; i < names.GetSize(); ++i)
        if (!names.GetAt(i).EqualsNoCase("Y_Uc_Dorv")) registered.push_back(names.GetAt(i).str());
    EXPECT_EQ(registered, kUseCases);

    Y_Error error;
    // The registry keeps ownership of the provider and the test merely borrows the pointer.
    IForeignServiceProvider* own = Y_DynamicForeignServiceRegistry::GetInstance()->GetServiceProvider("dorv", error);
    ASSERT_NE(own, nullptr);
    // A service the component does not answer is refused cleanly.
    Y_ExchangeItemClass request("service_data");
    std::unique_ptr<Y_ExchangeItemClass> reply;
    Y_Error callError;
    // A refusal has three marks: the result false, no reply object, and the key for an unknown
    // service in the error.
    EXPECT_FALSE(own->ProcessServiceCall("$no_such_service", request, nullptr, reply, callError));
    EXPECT_EQ(reply, nullptr);
    EXPECT_TRUE(callError.ContainsKey(Y_DorvServiceProvider::KeyUnknownService));
}

TEST_F(StartUp, StartFailsWhenTheOwnProviderCannotComeUp)
{
    Y_DynamicForeignServiceRegistry* registry = Y_DynamicForeignServiceRegistry::GetInstance();
    // The working factory has to go before one under the same name can take its place. The new one
    // adds an error key and returns no provider.
    registry->UnRegisterService("dorv");
    registry->RegisterServiceFactory("dorv", [](const Y_LStringW&, IWorkSpace*, Y_Error& e) {
        e.AddTailErrKey("TEST_NO_PROVIDER");
        return std::unique_ptr<IForeignServiceProvider>();
    });
    ErrorSinkScope sink;
    // The fixture has already started this root once; the second Start meets the failing factory.
    EXPECT_FALSE(m_root->Start());
    EXPECT_TRUE(sink.sink.Errors().empty());   // the collected errors are not shown
}

TEST_F(StartUp, ProvidersAreFoundThroughTheRootsWorkspaceOnlyWhileItIsRegistered)
{
    Y_Error error;
    // With no workspace given, the access has to find one through the registered root use case.
    EXPECT_NE(Y_DorvForeignServiceAccess::GetModulForeignServiceProvider("ypm", error, nullptr), nullptr);
    IForeignServiceProvider* own = Y_DorvForeignServiceAccess::GetDorvForeignServiceProvider(error, nullptr);
    ASSERT_NE(own, nullptr);
    // The provider's workspace is the one the fixture gave to the root, which shows where it was
    // taken from.
    EXPECT_EQ(dynamic_cast<Y_DorvServiceProvider*>(own)->GetWorkSpace(), &m_ws);

    // This removes the root's registration along with the others, although the root object itself
    // still exists.
    YGetUcServer()->RemoveAll();
    ErrorSinkScope sink;
    Y_Error lost;
    EXPECT_EQ(Y_DorvForeignServiceAccess::GetDorvForeignServiceProvider(lost, nullptr), nullptr);
    // The failure to find a workspace is shown through the error sink, besides the null result.
    ASSERT_EQ(sink.sink.Errors().size(), 1u);
    EXPECT_EQ(sink.sink.Errors()[0].ToText().str(), "unable to resolve WorkSpace");
    // With a workspace given the root is not needed.
    EXPECT_EQ(Y_DorvForeignServiceAccess::GetDorvForeignServiceProvider(lost, &m_ws), own);
}

}  // namespace

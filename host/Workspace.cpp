#include "Workspace.h"

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "Dorv/settings/YUcDorvUpgrade.h"
#include "HostMessages.h"
#include "ydi/YConnectString.h"

std::string HostShownDataBase(const std::string& db) { return Y_ConnectString::Masked(db); }

std::filesystem::path HostFolderFor(const std::string& db, const char* kind)
{
    if (Y_ConnectString::IsServer(db)) return std::filesystem::absolute(kind);
    // The path is made absolute first because a bare file name has no parent: dorv.db opened in
    // /work gives /work/reports for the kind "reports".
    return std::filesystem::absolute(std::filesystem::path(db)).parent_path() / kind;
}

bool OpenHostDataBase(Y_DataBase& db, const std::string& dbPath, bool forUpgrade)
{
    const std::string shown = HostShownDataBase(dbPath);
    if (!db.Open(dbPath)) {
        HostError("cannot open the database '%s'", shown.c_str());
        return false;
    }
    // The component works only on tables as its build defines them.
    if (forUpgrade || !Y_Uc_DorvUpgrade::IsUpgradeNeeded(db)) return true;
    // build counts only when known is true; otherwise the message says that the tables are older
    // and gives no number.
    int build = 0;
    const bool known = Y_UpgradeFramework::GetRecordedBuild(db, Y_Uc_DorvUpgrade::ModuleKey, build);
    HostError("the database '%s' was written by an older build (%s) than this one (%d): run 'dorv --db %s upgrade' first",
              shown.c_str(), known ? ("build " + std::to_string(build)).c_str() : "its tables are older", Y_Uc_DorvUpgrade::CurrentBuild,
              shown.c_str());
    // A refused database is closed again, so after false the caller's object is not left open on
    // it.
    db.Close();
    return false;
}

HostWorkspace::HostWorkspace() = default;

HostWorkspace::~HostWorkspace()
{
    // The component goes first: its use cases and its provider refer to the workspace and the database.
    YGetUcServer()->RemoveAll();
    Y_DynamicForeignServiceRegistry::GetInstance()->UnRegisterService(Y_DorvForeignServiceAccess::KeyDorv);
    m_siblings.reset();
    m_workSpace.SetDataBase(nullptr);
    m_db.Close();
}

bool HostWorkspace::Open(const std::string& dbPath, bool forUpgrade)
{
    if (!OpenHostDataBase(m_db, dbPath, forUpgrade)) return false;
    m_workSpace.SetDataBase(&m_db);
    m_siblings = std::make_unique<Y_SiblingStandIns>(&m_db);
    Y_Error error;
    if (!m_siblings->Register(error)) {
        HostError("cannot bring up the sibling modules: %s", HostOneLine(error).c_str());
        return false;
    }
    return true;
}

bool HostWorkspace::StartComponent()
{
    // The framework's forms use case, where modules import their print forms.
    YGetUcServer()->RegisterUseCase(Y_Uc_Forms::StaticClassName(), &Y_Uc_Forms::Create, &m_workSpace);
    auto root = std::unique_ptr<Y_Uc_Basis>(Y_Uc_Dorv::Create(&m_workSpace));
    // The raw pointer is taken before the move, since root is empty afterwards. If the cast or the
    // registration fails it is reset, so Root() then gives null.
    m_root = dynamic_cast<Y_Uc_Dorv*>(root.get());
    if (!m_root || !YGetUcServer()->AddUseCase(Y_Uc_Dorv::GetClassNameW(), std::move(root))) {
        m_root = nullptr;
        HostError("cannot register the component");
        return false;
    }
    m_started = m_root->Start();
    return m_started;
}

void HostWorkspace::PrintStartup(std::FILE* out)
{
    for (const Y_DataContainerDef* def : Y_Uc_Dorv::GetOwnedTableDefinitions()) {
        int version = 0;
        const bool known = m_db.GetTableVersion(def->GetTableName(), version);
        std::fprintf(out, "  table %-20s %s\n", def->GetTableName().c_str(),
                     known ? ("version " + std::to_string(version)).c_str() : "missing");
    }
    int registered = 0;
    const auto& entries = Y_Uc_Dorv::GetUseCaseEntries();
    for (const auto& entry : entries) registered += YGetUcServer()->IsRegistered(entry.className) ? 1 : 0;
    std::fprintf(out, "  use cases registered: %d of %d\n", registered, static_cast<int>(entries.size()));
    const bool provider =
        Y_DynamicForeignServiceRegistry::GetInstance()->IsServiceRegistered(Y_DorvForeignServiceAccess::KeyDorv);
    std::fprintf(out, "  own service provider \"%s\": %s\n", Y_DorvForeignServiceAccess::KeyDorv,
                 provider ? "up" : "missing");
    std::fprintf(out, "  component %s\n", m_started ? "started" : "NOT started");
}

bool HostWorkspace::StartAndReport(const std::string& dbPath, std::FILE* out)
{
    // The start runs before anything is printed, so the lines below show the state after the
    // attempt, even a failed one.
    const bool started = StartComponent();
    std::fprintf(out, "database %s\n", HostShownDataBase(dbPath).c_str());
    PrintStartup(out);
    if (!started) HostError("the component did not start");
    return started;
}

bool HostWorkspace::OpenAndStart(const std::string& dbPath)
{
    if (!Open(dbPath)) return false;
    if (StartComponent()) return true;
    HostError("the component does not start on '%s'", HostShownDataBase(dbPath).c_str());
    return false;
}

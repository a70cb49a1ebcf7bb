#pragma once
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "Dorv/frame/YUcDorv.h"
#include "YCS32U.h"
#include "siblings/SiblingStandIns.h"

// What the host sets up for the commands that drive the component: the database, the host's
// workspace on it, the stand-ins of the sibling modules reachable through the service router, and
// the root use case, created on the workspace, handed to the use-case server under "Y_Uc_Dorv" and
// started. Everything is taken down again, root use case first, when the object goes.
// The database as the host shows it, in its output and messages: a file's path as given, a server
// connection with its password masked.
std::string HostShownDataBase(const std::string& db);
// The folder where the host writes files of a kind ("reports", "prints"): beside the database file,
// or in the working folder for a database on a server.
std::filesystem::path HostFolderFor(const std::string& db, const char* kind);

// Opens (or creates) the database; false with the reason on stderr.
// A database of an older build is refused (it says to run the upgrade first) unless it is opened
// for the upgrade.
bool OpenHostDataBase(Y_DataBase& db, const std::string& dbPath, bool forUpgrade = false);

// The started component's use case of the class; null when it is not registered.
template <class Uc>
Uc* HostUseCase()
{
    return dynamic_cast<Uc*>(YGetUcServer()->GetUseCase(Uc::StaticClassName()));
}

class HostWorkspace {
public:
    HostWorkspace();
    ~HostWorkspace();
    HostWorkspace(const HostWorkspace&) = delete;
    HostWorkspace& operator=(const HostWorkspace&) = delete;

    // Opens (or creates) the database and makes the stand-ins reachable; false with the reason on stderr.
    bool Open(const std::string& dbPath, bool forUpgrade = false);
    // Creates, registers and starts the root use case; the outcome of its start.
    bool StartComponent();
    // Writes what the start did: the tables with their versions, the use cases, the own provider.
    void PrintStartup(std::FILE* out);
    // Starts the component and writes the outcome under the database's name; a failed start is
    // also told on stderr.
    bool StartAndReport(const std::string& dbPath, std::FILE* out);
    // Opens the database and starts the component on it, quietly; false with the reason on stderr.
    bool OpenAndStart(const std::string& dbPath);

    Y_DataBase& DataBase() { return m_db; }
    Y_WorkSpace& WorkSpace() { return m_workSpace; }
    Y_Uc_Dorv* Root() const { return m_root; }
    bool IsStarted() const { return m_started; }
    Y_SalesDocumentStandIn& Sales() { return m_siblings->Sales(); }
    Y_CapacityPlanningStandIn& CapacityPlanning() { return m_siblings->CapacityPlanning(); }
    Y_DocumentEntryStandIn& DocumentEntry() { return m_siblings->DocumentEntry(); }

private:
    Y_DataBase m_db;
    Y_WorkSpace m_workSpace;
    std::unique_ptr<Y_SiblingStandIns> m_siblings;   // on the database, so made when it is open
    Y_Uc_Dorv* m_root = nullptr;   // owned by the use-case server
    bool m_started = false;
};

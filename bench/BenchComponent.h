// The component as the benchmarks of its use cases bring it up: a database file in a folder of its
// own (removed again at the end), the bench user, a workspace on the database and the root use case
// registered and started.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BenchSupport.h"
#include "Dorv/frame/YUcDorv.h"

namespace bench {

// Creates the root use case on the workspace, hands it to the use-case server and starts it, as
// the host does; the run fails when it does not start.
inline void StartComponent(Y_WorkSpace& ws)
{
    auto root = std::unique_ptr<Y_Uc_Basis>(Y_Uc_Dorv::Create(&ws));
    auto* dorv = dynamic_cast<Y_Uc_Dorv*>(root.get());
    Check(dorv && YGetUcServer()->AddUseCase("Y_Uc_Dorv", std::move(root)) && dorv->Start(), "start");
}

class Component {
public:
    explicit Component(const std::string& name)
        : m_dir(std::filesystem::temp_directory_path() / (name + "_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
        m_path = (m_dir / "dorv.db").string();
        Y_CurrentUser u;
        u.login = "bench";
        u.kuerzel = "bench";
        Y_CurrentUser::Set(u);
        Check(m_db.Open(m_path), "open");
        m_ws.SetDataBase(&m_db);
        StartComponent(m_ws);
    }
    ~Component()
    {
        YGetUcServer()->RemoveAll();
        m_db.Close();
        std::filesystem::remove_all(m_dir);
    }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& Path() const { return m_path; }
    Y_DataBase& DataBase() { return m_db; }
    Y_WorkSpace& WorkSpace() { return m_ws; }

private:
    std::filesystem::path m_dir;
    std::string m_path;
    Y_DataBase m_db;
    Y_WorkSpace m_ws;
};

}  // namespace bench

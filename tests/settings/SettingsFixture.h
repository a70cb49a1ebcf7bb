#pragma once
// The component started on a fresh database, with helpers to watch what the settings use cases
// announce and to look at the settings table from a second connection (another workstation).
#include <string>
#include <vector>

#include "frame/FrameFixture.h"

// A use case on a settings use case's notifier list: keeps the keys of the notices it gets.
class NoticeRecorder : public Y_Uc_Basis {
    Y_DECLARE_USECASE(NoticeRecorder)
public:
    using Y_Uc_Basis::Y_Uc_Basis;
    void Update(Y_Uc_Basis*, const Y_UcMsg& message) override { received.push_back(message.GetKey().str()); }
    std::vector<std::string> received;
};

// A view of a model: keeps the keys of the model's notices.
class ViewRecorder : public Y_Observer {
public:
    void OnModelMsg(Y_Observable*, const IMvcMsg& message) override { received.push_back(message.GetKey().str()); }
    std::vector<std::string> received;
};

class SettingsFixture : public FrameFixture {
protected:
    template <class UseCase>
    UseCase* Uc(const char* name)
    {
        return dynamic_cast<UseCase*>(YGetUcServer()->GetUseCase(name));
    }

    // A second connection to the same database, as another workstation has it.
    struct Workstation {
        explicit Workstation(const std::string& path)
        {
            db.Open(path);
            ws.SetDataBase(&db);
        }
        Y_DataBase db;
        Y_WorkSpace ws;
    };
    std::string DbPath() const { return m_dir.File("dorv.db"); }

    // The rows of the settings table, read as the database holds them.
    int CountRows(const std::string& condition = "1=1")
    {
        auto rows = m_ws.DynamicSQLFind("SELECT COUNT(*) AS N FROM DorvEinstellungen WHERE " + condition, 1);
        X_Int64 n;
        return rows && rows->GetAnzahl() == 1 && rows->GetElement(0)->GetInt64("N", n) ? static_cast<int>(n.Get()) : -1;
    }
};

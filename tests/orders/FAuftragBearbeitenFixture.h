#pragma once
// Orders made by the creation use case from documents of the sales-document stand-in, ready to be
// edited, deleted, closed and printed by the order edit use case.
#include <string>
#include <vector>

#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"
#include "orders/FAuftragNeuAnlegenFixture.h"

class FAuftragBearbeitenFixture : public FAuftragNeuAnlegenFixture {
protected:
    using Edit = Y_Uc_DorvFAuftragBearbeiten;

    void SetUp() override
    {
        FAuftragNeuAnlegenFixture::SetUp();
        m_edit = UseCase<Edit>();
        ASSERT_NE(m_edit, nullptr);
    }

    struct Made {
        Y_LStringW nummer;
        Y_ID id;
        std::vector<Y_ID> positionen;
    };
    // A document of its own with one position per piece count, all in a new order.
    Made MakeOrder(const char* belegNr, std::vector<int> pieces)
    {
        Made made;
        made.positionen = AddAndTakeOver(belegNr, std::move(pieces));
        m_uc->Init();
        Y_Yid_Array ids;
        for (const Y_ID& id : made.positionen) ids.Add(id);
        EXPECT_TRUE(m_uc->AddSelectedPositionen(ids));
        made.nummer = NextNumber();
        m_uc->SetFAuftragNr(made.nummer);
        EXPECT_TRUE(m_uc->ErzeugeFertigungsAuftrag(Y_ID(0)));
        made.id = m_uc->GetLastFAuftragId().Get();
        m_sales->ClearCalls();
        m_nupa.ClearCalls();
        return made;
    }

    // The order of the use case's workspace, read anew.
    Y_DorvFertigungsAuftrag* Loaded(const Y_ID& id)
    {
        const Y_DorvFertigungsAuftrag prototype(id);
        return dynamic_cast<Y_DorvFertigungsAuftrag*>(m_ws.FindAndReload(&prototype));
    }

    // What the database holds of a position: order number (empty when free), rank and status.
    std::string StoredRef(const Y_ID& id)
    {
        const Y_DorvFertigungsPosition* p = StoredPosition(id);
        if (!p) return "(none)";
        return p->GetFAuftragNr().Get().str() + "#" + std::to_string(p->GetFAuftragRang().IsNull() ? 0 : p->GetFAuftragRang().Get()) +
               " " + p->GetFPosStatusKey().Get().str();
    }

    // A lock row of another workstation that is alive: never taken over.
    void LockElsewhere(const char* resource, const Y_ID& id)
    {
        ASSERT_TRUE(m_db.Execute(
            "INSERT INTO YDI_LOCKS (RESOURCE, OBJECT, LOCKKEY, KIND, OWNER, HOST, PID, PSTART, HOLDCOUNT, LOCKTIME) "
            "VALUES ('" + std::string(resource) + "', '" + id.ToString().str() +
            "', '', 'O', 'anna@ws2:4242', " + LiveHolderValues() + ", 1, '2025-01-01T00:00:00')"));
    }
    void ClearInjections()
    {
        ExecuteTestSql(m_db, "DROP TRIGGER IF EXISTS inject; DROP TABLE IF EXISTS inject_child; "
                             "DROP TABLE IF EXISTS inject_parent; PRAGMA foreign_keys = OFF");
        m_db.Execute("DELETE FROM YDI_LOCKS WHERE HOST = 'ws2'");
    }

    static Y_String_Set Nummern(std::initializer_list<Y_LStringW> nummern)
    {
        Y_String_Set set;
        for (const Y_LStringW& n : nummern) set.Add(n);
        return set;
    }
    // Everything reported so far, as one text.
    static std::string Reported(const Y_RecordingErrorHandler& sink)
    {
        std::string text;
        for (const Y_Error& e : sink.Errors()) text += e.ToText().str() + "\n";
        for (const Y_LStringW& t : sink.Texts()) text += t.str() + "\n";
        return text;
    }

    Edit* m_edit = nullptr;   // owned by the use-case server
};

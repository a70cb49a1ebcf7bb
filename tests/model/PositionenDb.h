/*
 * Fixture base that stores test documents and positions in a fresh database file, one transaction
 * for each call. The add methods build records for the workspace, pass them to Commit through a
 * data store and give up ownership only once the commit has succeeded. Derived fixtures call SetUp
 * first, then add their data and read it back with Run.
 */
#pragma once
// A real database with production documents and positions, for the statements and the status rule.
#include <gtest/gtest.h>

#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "support/TestSupport.h"

class PositionenDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.Open(m_dir.File("dorv.db")));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Y_DorvFertigungsBeleg::GetStaticDataContainerDef()));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Y_DorvFertigungsPosition::GetStaticDataContainerDef()));
        m_ws = std::make_unique<Y_WorkSpace>(&m_db);
    }

    // One position to store: its document, pieces, status and main order (0: none).
    struct Pos {
        Y_ID belegId;
        const char* belegNr;
        const char* belegArt;
        int stueck;
        const char* status;
        Y_ID fAuftragId = Y_ID();
        const char* fAuftragNr = "";
        const char* urAuftragNr = "";
    };

    Y_DorvFertigungsBeleg* AddBeleg(Y_ID belegId, const char* nr, const char* art, const char* vorgang = "",
                                    const char* urAuftrag = "", const char* gp = "")
    {
        auto b = std::make_unique<Y_DorvFertigungsBeleg>(Y_YidFactory::GetNewYid(), m_ws.get());
        b->SetBelegId(belegId);
        b->SetBelegNr(nr);
        b->SetBelegArt(art);
        b->SetVorgangNr(vorgang);
        b->SetUrAuftragNr(urAuftrag);
        b->SetGPIdentNr(gp);
        b->SetFBelegStatus_Verfuegbar();
        // Taken before the move, since b is empty afterwards. The pointer stays valid after a
        // successful insert because the record then lives on in the workspace.
        Y_DorvFertigungsBeleg* p = b.get();
        return Insert(std::move(b)) ? p : nullptr;
    }

    // Stores all positions or none: when the commit fails, the records are still owned by the
    // local vector and are freed with it.
    bool AddPositionen(std::initializer_list<Pos> list)
    {
        Y_DataStore store;
        std::vector<std::unique_ptr<Y_DorvFertigungsPosition>> made;
        for (const Pos& d : list) {
            auto p = std::make_unique<Y_DorvFertigungsPosition>(Y_YidFactory::GetNewYid(), m_ws.get());
            p->SetBelegId(d.belegId);
            p->SetBelegNr(d.belegNr);
            p->SetBelegArt(d.belegArt);
            p->SetStueck(d.stueck);
            p->SetFPosStatus(Y_AtDorvPositionStatus(Y_LStringW(d.status)));
            // Without a valid order id both order fields stay unset, which is how a position in no
            // order is stored.
            if (d.fAuftragId.IsValid()) {
                p->SetFAuftragId(d.fAuftragId);
                p->SetFAuftragNr(d.fAuftragNr);
            }
            // An empty text means that the field is not set at all, so the column is null rather
            // than an empty string.
            if (*d.urAuftragNr) p->SetUrAuftragNr(d.urAuftragNr);
            store.Insert(p.get());
            made.push_back(std::move(p));
        }
        if (!Commit(store)) return false;
        for (auto& p : made) p.release();   // the workspace owns them now
        return true;
    }

    // Runs a statement; null when it failed.
    std::unique_ptr<Y_DynamicDataObjectSequence> Run(const Y_LStringW& sql) { return m_ws->DynamicSQLFind(sql, 10); }
    std::unique_ptr<Y_DynamicDataObjectSequence> Run(const Y_SqlQuery& sql) { return m_ws->DynamicSQLFind(sql, 10); }

    static constexpr const char* Verfuegbar = Y_AtDorvPositionStatus::KeyVerfuegbar;
    static constexpr const char* Fremd = Y_AtDorvPositionStatus::KeyInFremdProduktion;
    static constexpr const char* Fertig = Y_AtDorvPositionStatus::KeyFertig;
    static constexpr const char* BA = Y_AtVKBelegArt::KeyBetriebsAuftrag;
    static constexpr const char* AU = Y_AtVKBelegArt::KeyAuftrag;

    // The order matters for destruction: first the workspace, then the database, then the
    // directory with the file.
    TempDir m_dir;
    Y_DataBase m_db;
    std::unique_ptr<Y_WorkSpace> m_ws;

private:
    // A failed store is rolled back here, so the next call can begin a new transaction. The caller
    // keeps ownership of the records whenever the result is false.
    bool Commit(Y_DataStore& store)
    {
        if (!m_ws->BeginTransaction(Y_LockList())) return false;
        if (!m_ws->Store(store)) {
            m_ws->RollbackTransaction();
            return false;
        }
        return m_ws->CommitTransaction();
    }
    bool Insert(std::unique_ptr<Y_DorvFertigungsBeleg> b)
    {
        Y_DataStore store;
        store.Insert(b.get());
        if (!Commit(store)) return false;
        b.release();
        return true;
    }
};

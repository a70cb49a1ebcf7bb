#pragma once
// A fresh database with the component's document, order and position tables, a current user, and
// helpers that store records and run a pattern against the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "support/TestSupport.h"

using Rows = std::vector<std::string>;

class PatternsDb : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_previousUser = Y_CurrentUser::Get();
        SetUser("anna");
        ASSERT_TRUE(m_db.Open(m_dir.File("dorv.db")));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Y_DorvFertigungsBeleg::GetStaticDataContainerDef()));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Y_DorvFertigungsAuftrag::GetStaticDataContainerDef()));
        ASSERT_TRUE(m_db.RegisterDataContainerDef(Y_DorvFertigungsPosition::GetStaticDataContainerDef()));
        m_ws = std::make_unique<Y_WorkSpace>(&m_db);
    }
    void TearDown() override
    {
        Y_RuntimeClock::ResetToSystemClock();
        Y_CurrentUser::Set(m_previousUser);
    }

    static void SetUser(const Y_LStringW& login)
    {
        Y_CurrentUser u;
        u.login = login;
        u.kuerzel = login.Left(10);
        Y_CurrentUser::Set(u);
    }

    // Stores a new record of the type after fill has set its fields.
    template <class Record>
    Y_ID Insert(const std::function<void(Record&)>& fill)
    {
        auto* r = new Record(Y_YidFactory::GetNewYid(), m_ws.get());
        fill(*r);
        EXPECT_TRUE(m_ws->InsertObject(r)) << (m_errors.sink.Errors().empty() ? std::string() : m_errors.sink.Errors().back().ToText().str());
        return r->GetYid().Get();
    }

    // The key texts of what the pattern finds in the file (read in a fresh workspace), sorted
    // unless inOrder; {"<refused>"} when the statement is refused.
    template <class Record, class Pattern>
    Rows Find(const Pattern& p, Y_LStringW (*key)(const Record&), bool inOrder = false)
    {
        Y_WorkSpace fresh(&m_db);
        auto found = p.FindObjects(&fresh);
        if (!found) return {"<refused>"};
        Rows keys;
        for (int i = 0; i < found->GetAnzahl(); ++i) keys.push_back(key(*dynamic_cast<Record*>(found->GetElement(i))).str());
        if (!inOrder) std::sort(keys.begin(), keys.end());
        return keys;
    }

    // One criterion set of a table of cases and the rows it must find.
    template <class Pattern>
    struct Case {
        const char* what;
        std::function<void(Pattern&)> set;
        Rows rows;
    };
    // Runs each case on a fresh pattern against the file; the table's rows stay as they were.
    template <class Record, class Pattern>
    void ExpectCases(const std::vector<Case<Pattern>>& cases, Y_LStringW (*key)(const Record&), const char* table)
    {
        const long long before = Count(table);
        for (const Case<Pattern>& c : cases) {
            SCOPED_TRACE(c.what);
            Pattern p(&m_db);
            c.set(p);
            EXPECT_EQ(Find<Record>(p, key), c.rows);
        }
        EXPECT_EQ(Count(table), before);
        EXPECT_TRUE(m_errors.sink.Errors().empty());
    }

    long long Count(const char* table)
    {
        auto rows = m_ws->DynamicSQLFind(Y_LStringW("SELECT COUNT(*) AS N FROM ") + table, 1);
        X_Int64 n;
        if (!rows || !rows->GetElement(0)->GetInt64("N", n)) return -1;
        return n.Get();
    }

    // The bytes a pattern stores for its saved form.
    static std::vector<std::uint8_t> Bytes(const ISearchPattern& p)
    {
        Y_Archive ar;
        p.StoreToArchive(ar);
        return ar.GetBytes();
    }

    ErrorSinkScope m_errors;
    Y_CurrentUser m_previousUser;
    TempDir m_dir;
    Y_DataBase m_db;
    std::unique_ptr<Y_WorkSpace> m_ws;
};

inline Y_LStringW BelegNrOf(const Y_DorvFertigungsBeleg& b) { return b.GetBelegNr().Get(); }
inline Y_LStringW AuftragNrOf(const Y_DorvFertigungsAuftrag& a) { return a.GetFAuftragNr(); }
inline Y_LStringW PosNrOf(const Y_DorvFertigungsPosition& p) { return p.GetPosNr().Get(); }

#pragma once
// The component brought up on a fresh database, with helpers that store documents and positions
// directly, for the document window and the position chooser.
#include <functional>

#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "frame/FrameFixture.h"
#include "yui/YScriptedResponder.h"

class SelectionFixture : public FrameFixture {
protected:
    using Beleg = Y_DorvFertigungsBeleg;
    using Position = Y_DorvFertigungsPosition;

    // A stored document (an order unless the setter says otherwise); returns it (the workspace's).
    Beleg* AddBeleg(const char* nr, const std::function<void(Beleg&)>& set = {})
    {
        auto b = std::make_unique<Beleg>(Y_YidFactory::GetNewYid(), &m_ws);
        b->SetBelegId(Y_YidFactory::GetNewYid());
        b->SetBelegNr(nr);
        b->SetBelegArt(Y_AtVKBelegArt::KeyAuftrag);
        b->SetFBelegStatus_Verfuegbar();
        if (set) set(*b);
        Y_DataStore store;
        store.Insert(b.get());
        if (!(m_ws.BeginTransaction(Y_LockList()) && m_ws.Store(store) && m_ws.CommitTransaction())) return nullptr;
        return b.release();
    }

    // Stored positions of a document, one per setter call (index from 0); returns their own ids.
    Y_Yid_Array AddPositionen(const Beleg& beleg, int count, const std::function<void(Position&, int)>& set = {})
    {
        Y_DataStore store;
        std::vector<std::unique_ptr<Position>> made;
        Y_Yid_Array ids;
        for (int i = 0; i < count; ++i) {
            auto p = std::make_unique<Position>(Y_YidFactory::GetNewYid(), &m_ws);
            p->SetLovPosId(Y_YidFactory::GetNewYid());
            p->SetBelegId(beleg.GetBelegId().Get());
            p->SetBelegNr(beleg.GetBelegNr().Get());
            p->SetBelegArt(beleg.GetBelegArt().Get());
            p->SetPosRang(i + 1);
            p->SetPosNr(std::to_string(i + 1));
            p->SetStueck(1);
            p->SetFPosStatus(Y_AtDorvPositionStatus::Verfuegbar());
            if (set) set(*p, i);
            store.Insert(p.get());
            ids.Add(p->GetYid().Get());
            made.push_back(std::move(p));
        }
        if (!(m_ws.BeginTransaction(Y_LockList()) && m_ws.Store(store) && m_ws.CommitTransaction())) return {};
        for (auto& p : made) p.release();
        return ids;
    }

    // The own ids of a list's rows, in order.
    template <class List>
    static std::vector<Y_ID> Ids(const List* liste)
    {
        std::vector<Y_ID> ids;
        for (int i = 0; liste && i < liste->GetAnzahl(); ++i) ids.push_back(liste->GetElement(i)->GetYid().Get());
        return ids;
    }

    // The own ids a free query gives (its first column must be the id).
    std::vector<Y_ID> RawIds(const std::string& sql)
    {
        std::vector<Y_ID> ids;
        const std::unique_ptr<Y_DynamicDataObjectSequence> rows = m_ws.DynamicSQLFind(Y_LStringW(sql), 100);
        for (int i = 0; rows && i < rows->GetAnzahl(); ++i) {
            X_Int64 id;
            rows->GetElement(i)->GetInt64("ID", id);
            ids.push_back(Y_ID(id.Get()));
        }
        return ids;
    }

    Y_ScriptedResponder m_responder;
};

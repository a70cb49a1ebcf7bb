// The position's references to production orders and its identity.
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvHelper.h"

namespace {

// One of the three references: id, number and rank.
struct Reference {
    // The pointers aim at fields of the position itself, so writing through them changes that
    // position; they are valid only while it exists.
    X_Id* id;
    X_String* nr;
    X_Int32* rang;
};

}  // namespace

Y_DorvFertigungsAuftrag* Y_DorvFertigungsPosition::GetFAuftrag() const
{
    IWorkSpace* ws = GetWorkSpace();
    if (m_fAuftragId.IsNull() || !ws) return nullptr;
    // The prototype carries just the id and serves as the search key. The cast gives null both for
    // no hit and for an object of another class.
    const Y_DorvFertigungsAuftrag prototype(m_fAuftragId.Get());
    return dynamic_cast<Y_DorvFertigungsAuftrag*>(ws->Find(&prototype));
}

int Y_DorvFertigungsPosition::ErmittleFAuftragRang(const Y_DorvFertigungsAuftrag* fAuftrag) const
{
    if (!fAuftrag) return 0;
    const int index = fAuftrag->GetPositionsSelectionList().Find(GetYid().Get());
    // Index 0 gives rank 1 and index 4 gives rank 5, so 0 stays free to mean no order.
    return index < 0 ? -1 : index + 1;
}

bool Y_DorvFertigungsPosition::AddRefToFertigungsAuftrag(Y_DorvFertigungsAuftrag* fAuftrag)
{
    if (!fAuftrag) return false;
    const auto select = [this](const Y_DorvFertigungsAuftrag& a) -> Reference {
        // Other goods are tested before glass, so an order answering yes to both uses the other
        // goods fields. Update and remove must test in the same sequence, or they would touch a
        // different reference than the one set here.
        if (a.IsSonstFAuftrag()) return {&m_sonstFAuftragId, &m_sonstFAuftragNr, &m_sonstFAuftragRang};
        if (a.IsGlasFAuftrag()) return {&m_glasFAuftragId, &m_glasFAuftragNr, &m_glasFAuftragRang};
        return {&m_fAuftragId, &m_fAuftragNr, &m_fAuftragRang};
    };
    // The rank comes from the order's selection list, so the position must be selected there
    // first; otherwise id and number are stored with rank -1.
    const Reference ref = select(*fAuftrag);
    *ref.id = fAuftrag->GetYid();
    *ref.nr = fAuftrag->GetFAuftragNr();
    *ref.rang = ErmittleFAuftragRang(fAuftrag);
    return true;
}

bool Y_DorvFertigungsPosition::UpdateRefToFertigungsAuftrag(Y_DorvFertigungsAuftrag* fAuftrag)
{
    if (!fAuftrag) return false;
    X_Int32& rang = fAuftrag->IsSonstFAuftrag()  ? m_sonstFAuftragRang
                    : fAuftrag->IsGlasFAuftrag() ? m_glasFAuftragRang
                                                 : m_fAuftragRang;
    rang = ErmittleFAuftragRang(fAuftrag);
    return true;
}

bool Y_DorvFertigungsPosition::RemoveRefToFertigungsAuftrag(Y_DorvFertigungsAuftrag* fAuftrag)
{
    if (!fAuftrag) return false;
    // The order's kind alone decides which fields are cleared; the stored id is not compared.
    if (fAuftrag->IsSonstFAuftrag()) {
        m_sonstFAuftragId.SetNull();
        m_sonstFAuftragNr.SetNull();
        m_sonstFAuftragRang.SetNull();
    } else if (fAuftrag->IsGlasFAuftrag()) {
        m_glasFAuftragId.SetNull();
        m_glasFAuftragNr.SetNull();
        m_glasFAuftragRang.SetNull();
    } else {
        m_fAuftragId.SetNull();
        m_fAuftragNr.SetNull();
        m_fAuftragRang.SetNull();
    }
    return true;
}

bool Y_DorvFertigungsPosition::GetObjInfo(Y_VeltoObjInfo& info, int) const
{
    info.SetObjId(GetYid().Get());
    info.SetTyp(ClassName());
    info.SetNr(m_posNr.Get());
    info.SetNrIntern(m_posNrArch.Get());
    info.SetBezeichnung(m_artikelNr.Get());
    info.SetIdentification(Y_DorvHelper::GetIdentification(this));
    return true;
}

bool Y_DorvFertigungsPosition::GetVeltoIdentity(Y_VeltoIdentity& identity, int flags) const
{
    Y_VeltoObjInfo info;
    // The identity is filled only after the description succeeded, so a failure leaves it
    // unchanged.
    if (!GetObjInfo(info, flags)) return false;
    identity.Fill(Y_AtVeltoIdentity::FertPos(), info);
    return true;
}

/*
 * Carries the frame that the concrete creators share: the options, the worker thread and the
 * target item the reply grows in. A concrete constructor sets up the target and the version entry;
 * RunServiceData in the header then sends the entry's visit to the creator and ends in FinishRun
 * here. During the visit the creator may call the address and date helpers, which append sub-items
 * to a class item. Ownership of the target hangs on one flag, which the destructor, SetOwnedTarget
 * and TakeTarget consult.
 */
#include "Dorv/services/YDorvServiceDatenErstellerBasis.h"


// The ownership flag keeps its default of false, so the destructor leaves the caller's item alone.
Y_DorvServiceDatenErstellerBasis::Y_DorvServiceDatenErstellerBasis(const int& options, Y_ExchangeItemClass* target,
                                                                   IWorkerThread* thread)
    : m_thread(thread), m_target(target)
{
    m_options.Set(static_cast<std::uint32_t>(options));
}

// The flag is set while the target is still null; deleting null does nothing, so a creator
// destroyed before SetOwnedTarget does no harm.
Y_DorvServiceDatenErstellerBasis::Y_DorvServiceDatenErstellerBasis(const int& options, IWorkerThread* thread)
    : m_thread(thread), m_ownsTarget(true)
{
    m_options.Set(static_cast<std::uint32_t>(options));
}

Y_DorvServiceDatenErstellerBasis::~Y_DorvServiceDatenErstellerBasis()
{
    if (m_ownsTarget) delete m_target;
}

void Y_DorvServiceDatenErstellerBasis::SetOwnedTarget(std::unique_ptr<Y_ExchangeItemClass> target)
{
    // An earlier target of the creator's own is deleted; one that belongs to a caller is only let
    // go.
    if (m_ownsTarget) delete m_target;
    m_target = target.release();
    m_ownsTarget = true;
}

std::unique_ptr<Y_ExchangeItemClass> Y_DorvServiceDatenErstellerBasis::TakeTarget()
{
    // A target that belongs to the caller is not given out, as a second owner would delete it
    // twice.
    if (!m_ownsTarget || !m_target) return nullptr;
    std::unique_ptr<Y_ExchangeItemClass> target(m_target);
    // The flag stays true with a null target: the destructor has nothing to delete, and a later
    // RunServiceData fails for want of a target.
    m_target = nullptr;
    return target;
}

void Y_DorvServiceDatenErstellerBasis::AddVersionEntry()
{
    // Without a target the entry is silently dropped, so a creator that makes its own must call
    // SetOwnedTarget first.
    if (m_target) m_target->AddVersionEntry(Version, LowerClassName());
}

bool Y_DorvServiceDatenErstellerBasis::HasToAbort() const { return m_thread && m_thread->HasToAbort(); }

bool Y_DorvServiceDatenErstellerBasis::FinishRun(bool result, const Y_LStringW& dataName,
                                                 const Y_LStringW& logKey) const
{
    // Second check, after the visit: a stop asked meanwhile turns even a successful visit into
    // false, and the possibly half-filled target is not logged.
    if (HasToAbort()) return false;
    // The log is a trace for the administrator; a log that cannot be written is reported by the
    // helper and does not fail the reply.
    Y_YAFModulHelper::LogXMLData(dataName, logKey, m_target);
    return result;
}

bool Y_DorvServiceDatenErstellerBasis::CreateAnschriftItem(const Y_Anschrift& anschrift, const Y_LStringW& name,
                                                           std::unique_ptr<Y_ExchangeItemSequence> kontakte,
                                                           Y_ExchangeItem* target) const
{
    Y_ExchangeItemClass* parent = target ? target->GetExchangeItemClass() : nullptr;
    if (!parent) return false;
    auto item = std::make_unique<Y_ExchangeItemClass>(name);
    item->AddValue("anrede", anschrift.GetAnrede());
    item->AddValue("vorname", anschrift.GetVorname());
    item->AddValue("name", anschrift.GetName());
    item->AddValue("zusatz", anschrift.GetZusatz());
    item->AddValue("zusatz2", anschrift.GetZusatz2());
    item->AddValue("strasse", anschrift.GetStrasse());
    item->AddValue("postfach", anschrift.GetPostfach());
    item->AddValue("plz", anschrift.GetPlzStrasse());
    item->AddValue("plzpostfach", anschrift.GetPlzPostfach());
    item->AddValue("ort", anschrift.GetOrt());
    item->AddValue("briefanrede", anschrift.GetBriefanrede());
    const ILand* land = anschrift.GetLand();
    // Written without a country too, so the three fields are present in each address item.
    item->AddValue("land_key", land ? X_String(land->GetKey()) : X_String());
    item->AddValue("land_iso", land ? X_String(land->GetIsoCode()) : X_String());
    item->AddValue("land", land ? X_String(land->GetName()) : X_String());
    if (kontakte) item->AddItem(std::move(kontakte));
    // The item joins the parent only when it is filled; on the early return above, the contact
    // sequence is freed with the parameter.
    parent->AddItem(std::move(item));
    return true;
}

bool Y_DorvServiceDatenErstellerBasis::CreateTerminItem(const Y_DueDate& termin, const Y_LStringW& name,
                                                        Y_ExchangeItem* target) const
{
    Y_ExchangeItemClass* parent = target ? target->GetExchangeItemClass() : nullptr;
    if (!parent) return false;
    if (!termin.HasDate()) return true;
    Y_ExchangeItemClass* item = parent->AddClass(name);
    item->AddValue("start_datum", X_Date(termin.GetStartDatum()));
    item->AddValue("end_datum", X_Date(termin.GetEndDatum()));
    item->AddValue("termin_bemerkung", X_String(termin.GetBemerkung()));
    return true;
}

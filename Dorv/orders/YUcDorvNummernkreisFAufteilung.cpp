/*
 * Numbers orders from a range that the caller names by id, leaving lookup, generation, search and
 * checks to Y_DorvNummernkreisZugriff and the counter reset to the number-range server. The two
 * generating calls store the number together with the id of its range, and IsValidFAuftragNr and
 * IsProposal compare against that pair. No range pointer is kept between calls; only the id is, so
 * each use looks the range up again.
 */
#include "Dorv/orders/YUcDorvNummernkreisFAufteilung.h"

Y_Uc_DorvNummernkreis_FAufteilung::Y_Uc_DorvNummernkreis_FAufteilung(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace) {}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvNummernkreis_FAufteilung::Clone() const
{
    // The clone shares the workspace but starts without a last number: what this object proposed
    // is no proposal to the clone.
    return std::make_unique<Y_Uc_DorvNummernkreis_FAufteilung>(GetWorkSpace());
}

INummernkreis* Y_Uc_DorvNummernkreis_FAufteilung::GetNummernkreis_FAufteilung(const Y_ID& nkId)
{
    return Y_DorvNummernkreisZugriff::Find(nkId);
}

Y_LStringW Y_Uc_DorvNummernkreis_FAufteilung::GenerateNKNummer(const Y_ID& nkId, Y_LStringW& aufteilKey,
                                                                Y_LStringW& aufteilIdent, int offset, bool& fest)
{
    // Emptied first, so that no earlier number is left as a proposal if the lookup or the
    // generation throws.
    m_lastNumber.Empty();
    m_lastNumber = Y_DorvNummernkreisZugriff::Generate(GetNummernkreis_FAufteilung(nkId), offset, fest, aufteilKey,
                                                       aufteilIdent);
    m_lastNkId = nkId;
    return m_lastNumber;
}

Y_LStringW Y_Uc_DorvNummernkreis_FAufteilung::ReturnOrGenerateNextNr(const Y_ID& nkId, Y_LStringW& aufteilKey,
                                                                      Y_LStringW& aufteilIdent)
{
    m_lastNumber = Y_DorvNummernkreisZugriff::SearchFree(nkId, aufteilKey, aufteilIdent);
    // The id is recorded even when the search came back empty; IsProposal refuses an empty number,
    // so the pair then matches nothing.
    m_lastNkId = nkId;
    return m_lastNumber;
}

bool Y_Uc_DorvNummernkreis_FAufteilung::IsValidFAuftragNr(const Y_LStringW& number, const Y_ID& nkId, bool checkRange)
{
    // The number last made counts as valid only for the range that made it.
    return Y_DorvNummernkreisZugriff::IsValid(GetNummernkreis_FAufteilung(nkId), number,
                                              nkId == m_lastNkId ? m_lastNumber : Y_LStringW(), checkRange);
}

std::unique_ptr<Y_Validator> Y_Uc_DorvNummernkreis_FAufteilung::CreateNkValidator(const Y_ID& nkId, bool checkRange)
{
    return Y_DorvNummernkreisZugriff::CreateValidator(GetNummernkreis_FAufteilung(nkId), checkRange);
}

bool Y_Uc_DorvNummernkreis_FAufteilung::SollNKNummerGenerieren(const Y_ID& nkId)
{
    return Y_DorvNummernkreisZugriff::SollGenerieren(GetNummernkreis_FAufteilung(nkId));
}

bool Y_Uc_DorvNummernkreis_FAufteilung::SollNKNummerHochzaehlen(const Y_ID& nkId)
{
    return Y_DorvNummernkreisZugriff::SollHochzaehlen(GetNummernkreis_FAufteilung(nkId));
}

bool Y_Uc_DorvNummernkreis_FAufteilung::UpdateNummernKreis(const Y_ID& nkId, Y_LStringW& number)
{
    return Y_DorvNummernkreisZugriff::Update(nkId, number);
}

bool Y_Uc_DorvNummernkreis_FAufteilung::ResetNummernKreisZaehler(const Y_ID& nkId)
{
    Y_UC_Nummernkreise* server = YGetNummernkreisServer();
    // Without a server the result is false, the same as for a failed reset. The last number stays,
    // so a proposal made before the reset still counts as one.
    return server && server->ResetNummernKreisZaehler(nkId);
}

bool Y_Uc_DorvNummernkreis_FAufteilung::GetNKreisKey(const Y_ID& nkId, Y_LStringW& key)
{
    INummernkreis* nk = GetNummernkreis_FAufteilung(nkId);
    // The caller's key is left untouched when there is no range.
    if (!nk) return false;
    key = nk->GetKey();
    return true;
}

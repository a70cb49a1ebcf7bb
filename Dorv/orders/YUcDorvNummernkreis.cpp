#include "Dorv/orders/YUcDorvNummernkreis.h"

#include "Dorv/orders/YUcDorvFAuftragValidieren.h"
#include "YUI32U.h"

#include <mutex>

INummernkreis* Y_DorvNummernkreisZugriff::Find(const Y_ID& id)
{
    Y_UC_Nummernkreise* server = YGetNummernkreisServer();
    INummernkreis* nk = nullptr;
    if (server && id != Y_ID(0)) {
        server->ReloadData();
        nk = server->GetNummernkreis(id);
    }
    if (!nk) YGetActiveErrorHandler()->ReportText(TextNotFound);
    return nk;
}

namespace {

Y_LStringW GenerateFrom(const Y_Nummernkreis& object, int offset, bool& fest, const Y_LStringW& vorgangNr,
                        const Y_LStringW& belegNr)
{
    Y_NKreisGenerator generator;
    generator.SetAktWert(object.GetAktZaehler() + offset);
    generator.SetVorgangNr(vorgangNr);
    generator.SetBelegNr(belegNr);
    return generator.GenerateNKNummer(object, fest);
}

}  // namespace

Y_LStringW Y_DorvNummernkreisZugriff::Generate(const INummernkreis* nk, int offset, bool& fest,
                                               const Y_LStringW& vorgangNr, const Y_LStringW& belegNr)
{
    if (!nk) return {};
    std::unique_ptr<Y_Nummernkreis> object = nk->CreateNKObject();
    if (!object || !nk->IsNummernGenerieren()) return {};
    return GenerateFrom(*object, offset, fest, vorgangNr, belegNr);
}

namespace {

// The number after the one the last search of a range found as its first candidate: the next search
// of the range most likely starts there (when that number was taken), so its check is read ahead
// with the range. A wrong guess costs its read and nothing else.
class NextCandidate {
public:
    Y_LStringW Get(const Y_ID& id, const Y_LStringW& vorgangNr, const Y_LStringW& belegNr)
    {
        std::lock_guard lock(m_mutex);
        return m_id == id && m_vorgangNr == vorgangNr && m_belegNr == belegNr ? m_number : Y_LStringW();
    }
    void Set(const Y_ID& id, const Y_LStringW& vorgangNr, const Y_LStringW& belegNr, const Y_LStringW& number)
    {
        std::lock_guard lock(m_mutex);
        m_id = id;
        m_vorgangNr = vorgangNr;
        m_belegNr = belegNr;
        m_number = number;
    }

private:
    std::mutex m_mutex;
    Y_ID m_id;
    Y_LStringW m_vorgangNr, m_belegNr, m_number;
};

NextCandidate& Guessed()
{
    static NextCandidate guessed;
    return guessed;
}

}  // namespace

namespace {
IWorkSpace* ValidationWorkSpace()
{
    Y_Uc_Basis* validieren = YGetUcServer()->GetUseCase(Y_Uc_DorvFAuftragValidieren::StaticClassName());
    return validieren ? validieren->GetWorkSpace() : nullptr;
}


// The check of the number a search of the range most likely starts at, read ahead.
void ReadGuessAhead(IWorkSpace* workSpace, const Y_ID& id, const Y_LStringW& vorgangNr, const Y_LStringW& belegNr)
{
    const Y_LStringW guess = Guessed().Get(id, vorgangNr, belegNr);
    if (!guess.IsEmpty()) Y_Uc_DorvFAuftragValidieren::ReadAheadFAuftragNr(workSpace, guess);
}
}  // namespace

void Y_DorvNummernkreisZugriff::ReadAheadSearch(const Y_ID& id, const Y_LStringW& vorgangNr, const Y_LStringW& belegNr)
{
    Y_UC_Nummernkreise* server = YGetNummernkreisServer();
    if (!server || id == Y_ID(0)) return;
    ReadGuessAhead(ValidationWorkSpace(), id, vorgangNr, belegNr);
    server->ReadNummernkreisAhead(id);
}

Y_LStringW Y_DorvNummernkreisZugriff::SearchFree(const Y_ID& id, const Y_LStringW& vorgangNr, const Y_LStringW& belegNr)
{
    IWorkSpace* workSpace = ValidationWorkSpace();
    ReadGuessAhead(workSpace, id, vorgangNr, belegNr);
    // The range and its counter in one reading, which the search goes on from.
    Y_UC_Nummernkreise* server = YGetNummernkreisServer();
    Y_NummernkreisDaten daten;
    const INummernkreis* nk = server && id != Y_ID(0) ? server->ReadNummernkreis(id, daten) : nullptr;
    if (!nk) {
        YGetActiveErrorHandler()->ReportText(TextNotFound);
        return {};
    }
    if (!nk->IsNummernGenerieren()) return {};
    if (!nk->IsNummernHochzaehlen()) {
        bool fest = false;
        // One fixed number: nothing to search.
        return GenerateFrom(Y_Nummernkreis(daten), 0, fest, vorgangNr, belegNr);
    }
    Y_WaitIndicator wait(0);
    // The checks of the candidates are gathered and dropped: only the outcome counts. A candidate
    // that could not be searched for is never taken for free, the search fails instead.
    auto test = [workSpace](const Y_LStringW& candidate) {
        Y_Error silent;
        silent.SetSammelModus(true);
        if (!Y_Uc_DorvFAuftragValidieren::IsValidFAuftragNr(candidate, &silent)) {
            // The numbers only grow from here: no later one is a valid order number either, so the
            // search ends with the reason instead of walking the rest of the range.
            YGetActiveErrorHandler()->ReportError(silent);
            return Y_NKreisBelegung::Fehler;
        }
        return Y_Uc_DorvFAuftragValidieren::SearchFAuftragNr(workSpace, candidate, Y_ID(0), silent);
    };
    Y_LStringW number;
    if (!server->SearchFreeNumber(daten, test, number, vorgangNr, belegNr)) number.Empty();
    Y_LStringW next;
    if (!number.IsEmpty() && daten.zaehler < daten.maxZaehler) {
        Y_Error silent;   // a guess that cannot be made is none
        silent.SetSammelModus(true);
        Y_ErrorHandlerCookie quiet(silent);
        bool fest = false;
        const Y_Nummernkreis range(daten);
        if (number == GenerateFrom(range, 0, fest, vorgangNr, belegNr)) next = GenerateFrom(range, 1, fest, vorgangNr, belegNr);
    }
    Guessed().Set(id, vorgangNr, belegNr, next);
    return number;
}

bool Y_DorvNummernkreisZugriff::IsValid(const INummernkreis* nk, const Y_LStringW& number,
                                        const Y_LStringW& checkNumber, bool checkRange)
{
    if (!nk) return false;
    std::unique_ptr<Y_Nummernkreis> object = nk->CreateNKObject();
    if (!object) return true;
    std::unique_ptr<Y_NKreisValidator> validator = object->CreateNKreisValidator(checkRange);
    if (!validator) return true;
    validator->SetCheckNumber(checkNumber);
    Y_LStringW detail;
    if (validator->Check(number, detail) == Y_Validator::Valid) return true;
    validator->Report(number, detail);
    return false;
}

std::unique_ptr<Y_Validator> Y_DorvNummernkreisZugriff::CreateValidator(const INummernkreis* nk, bool checkRange)
{
    if (!nk) return nullptr;
    std::unique_ptr<Y_Nummernkreis> object = nk->CreateNKObject();
    if (!object) return nullptr;
    return object->CreateNKreisValidator(checkRange);
}

bool Y_DorvNummernkreisZugriff::Update(const Y_ID& id, const Y_LStringW& number)
{
    Y_UC_Nummernkreise* server = YGetNummernkreisServer();
    bool changed = false;
    return server && server->UpdateNummernKreisData(id, number, changed);
}

Y_Uc_DorvNummernkreis::Y_Uc_DorvNummernkreis(IWorkSpace* workSpace) : Y_Uc_Basis(workSpace) { Init(); }

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvNummernkreis::Clone() const
{
    return std::make_unique<Y_Uc_DorvNummernkreis>(GetWorkSpace());
}

bool Y_Uc_DorvNummernkreis::Init()
{
    m_nkIds.RemoveAll();
    if (std::unique_ptr<Y_NKreisUserSettings> user = Y_NKreisUserSettings::Get()) {
        for (int i = 0; i < 3; ++i) m_nkIds.Add(user->GetNKreisYidFertigungsAuftrag());
        return true;
    }
    // Each kind has a standard range of its own, so two kinds never share a number.
    m_nkIds.Add(Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag(Y_AtFAuftragArt::KeyAVFertigung));
    m_nkIds.Add(Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag(Y_AtFAuftragArt::KeyGlasFertigung));
    m_nkIds.Add(Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag(Y_AtFAuftragArt::KeySonstigeFertigung));
    return true;
}

Y_ID Y_Uc_DorvNummernkreis::GetNummernkreisIdByFAuftragArt(const Y_AtFAuftragArt& art) const
{
    if (art.IstAVFertigung()) return m_nkIds.GetAt(0);
    if (art.IstGlasFertigung()) return m_nkIds.GetAt(1);
    if (art.IstSonstigeFertigung()) return m_nkIds.GetAt(2);
    return Y_ID(0);
}

INummernkreis* Y_Uc_DorvNummernkreis::GetNummernkreisByFAuftragArt(const Y_AtFAuftragArt& art)
{
    return Y_DorvNummernkreisZugriff::Find(GetNummernkreisIdByFAuftragArt(art));
}

Y_LStringW Y_Uc_DorvNummernkreis::GenerateNKNummer(const Y_AtFAuftragArt& art, int offset, bool& fest)
{
    m_lastNumber.Empty();
    m_lastNumber = Y_DorvNummernkreisZugriff::Generate(GetNummernkreisByFAuftragArt(art), offset, fest);
    m_lastNkId = GetNummernkreisIdByFAuftragArt(art);
    return m_lastNumber;
}

void Y_Uc_DorvNummernkreis::ReadAheadNextNr(const Y_AtFAuftragArt& art)
{
    Y_DorvNummernkreisZugriff::ReadAheadSearch(GetNummernkreisIdByFAuftragArt(art));
}

Y_LStringW Y_Uc_DorvNummernkreis::ReturnOrGenerateNextNr(const Y_AtFAuftragArt& art)
{
    m_lastNumber = Y_DorvNummernkreisZugriff::SearchFree(GetNummernkreisIdByFAuftragArt(art));
    m_lastNkId = GetNummernkreisIdByFAuftragArt(art);
    return m_lastNumber;
}

bool Y_Uc_DorvNummernkreis::IsValidFAuftragNr(const Y_LStringW& number, const Y_AtFAuftragArt& art, bool checkRange)
{
    // The number last made counts as valid only for the range that made it (the kinds have ranges of
    // their own unless the user's range serves all three).
    const bool sameRange = GetNummernkreisIdByFAuftragArt(art) == m_lastNkId;
    return Y_DorvNummernkreisZugriff::IsValid(GetNummernkreisByFAuftragArt(art), number,
                                              sameRange ? m_lastNumber : Y_LStringW(), checkRange);
}

Y_LStringW Y_Uc_DorvNummernkreis::InRangeCase(const Y_LStringW& number, const Y_AtFAuftragArt& art)
{
    const INummernkreis* nk = GetNummernkreisByFAuftragArt(art);
    const std::unique_ptr<Y_Nummernkreis> object = nk ? nk->CreateNKObject() : nullptr;
    return object ? object->GetFormat().InFormCase(number) : number;
}

std::unique_ptr<Y_Validator> Y_Uc_DorvNummernkreis::CreateNkValidator(const Y_AtFAuftragArt& art, bool checkRange)
{
    return Y_DorvNummernkreisZugriff::CreateValidator(GetNummernkreisByFAuftragArt(art), checkRange);
}

bool Y_Uc_DorvNummernkreis::SollNKNummerGenerieren(const Y_AtFAuftragArt& art)
{
    return Y_DorvNummernkreisZugriff::SollGenerieren(GetNummernkreisByFAuftragArt(art));
}

bool Y_Uc_DorvNummernkreis::SollNKNummerHochzaehlen(const Y_AtFAuftragArt& art)
{
    return Y_DorvNummernkreisZugriff::SollHochzaehlen(GetNummernkreisByFAuftragArt(art));
}

bool Y_Uc_DorvNummernkreis::IsProposal(const Y_LStringW& number, const Y_AtFAuftragArt& art) const
{
    return !number.IsEmpty() && number == m_lastNumber && GetNummernkreisIdByFAuftragArt(art) == m_lastNkId;
}

bool Y_Uc_DorvNummernkreis::UpdateNummernKreis(const Y_AtFAuftragArt& art, Y_LStringW& number)
{
    return Y_DorvNummernkreisZugriff::Update(GetNummernkreisIdByFAuftragArt(art), number);
}

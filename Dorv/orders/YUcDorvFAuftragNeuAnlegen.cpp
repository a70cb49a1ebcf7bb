#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"

#include "Dorv/frame/YDorvReporter.h"
#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/model/YDorvSqlCommandFactory.h"
#include "Dorv/model/YFBelegStatusControler.h"
#include "Dorv/orders/YPacModelDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragValidieren.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "Dorv/orders/YUcDorvNummernkreisFAufteilung.h"
#include "YUI32U.h"

namespace {

// The phones, the e-mail and their comments of one address of a new order.
struct KontaktSetter {
    void (Y_DorvFertigungsAuftrag::*telefon1)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*telText1)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*telefon2)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*telText2)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*eMail)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*eMailText)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*isoLand)(const Y_LStringW&);
};

constexpr KontaktSetter kBelegKontakt = {
    &Y_DorvFertigungsAuftrag::SetBelegTelefon1, &Y_DorvFertigungsAuftrag::SetBelegTelText1,
    &Y_DorvFertigungsAuftrag::SetBelegTelefon2, &Y_DorvFertigungsAuftrag::SetBelegTelText2,
    &Y_DorvFertigungsAuftrag::SetBelegEMail,    &Y_DorvFertigungsAuftrag::SetBelegEMailText,
    &Y_DorvFertigungsAuftrag::SetBelegISOLand,
};
constexpr KontaktSetter kLieferKontakt = {
    &Y_DorvFertigungsAuftrag::SetLieferTelefon1, &Y_DorvFertigungsAuftrag::SetLieferTelText1,
    &Y_DorvFertigungsAuftrag::SetLieferTelefon2, &Y_DorvFertigungsAuftrag::SetLieferTelText2,
    &Y_DorvFertigungsAuftrag::SetLieferEMail,    &Y_DorvFertigungsAuftrag::SetLieferEMailText,
    &Y_DorvFertigungsAuftrag::SetLieferISOLand,
};

// The contact's kind as it was sent (the key text, not looked up).
bool IsKind(const Y_ItKontakt& k, const char* kind, const char* lieferKind)
{
    const X_String& art = k.GetVerbindungsArtKey();
    return !art.IsNull() && (art.Get() == kind || art.Get() == lieferKind);
}

// Country and contacts of one address item: the first two phones, the last e-mail.
void TakeKontakte(Y_DorvFertigungsAuftrag& auftrag, const Y_ExchangeItemClass& address, const KontaktSetter& set)
{
    if (const Y_ExchangeValue* land = address.GetItemValueNotNull("land_iso"))
        (auftrag.*set.isoLand)(land->GetStringValue());
    const Y_ExchangeItemSequence* kontakte = address.GetItemSequence("itkontaktliste");
    if (!kontakte) return;
    int phones = 0;
    for (int i = 0; i < kontakte->GetCount(); ++i) {
        Y_ItKontakt k;
        const Y_ExchangeItemClass* item = kontakte->GetItemClassByIdx(i);
        if (!item || !k.FromExchangeItem(item)) continue;
        if (IsKind(k, Y_AtVerbindungsArt::KeyPhone, Y_AtVerbindungsArt::KeyPhoneLiefer)) {
            ++phones;
            if (phones == 1) {
                (auftrag.*set.telefon1)(k.GetWert().Get());
                (auftrag.*set.telText1)(k.GetKommentar().Get());
            } else if (phones == 2) {
                (auftrag.*set.telefon2)(k.GetWert().Get());
                (auftrag.*set.telText2)(k.GetKommentar().Get());
            }
        } else if (IsKind(k, Y_AtVerbindungsArt::KeyEMail, Y_AtVerbindungsArt::KeyEMailLiefer)) {
            (auftrag.*set.eMail)(k.GetWert().Get());
            (auftrag.*set.eMailText)(k.GetKommentar().Get());
        }
    }
}

// One date and text pair of a new order: the planning module's date when it is there and set,
// otherwise the plain date when it is there.
struct TerminPaar {
    Y_TerminArt bevorzugt;
    Y_TerminArt einfach;
    void (Y_DorvFertigungsAuftrag::*datum)(const Y_Date&);
    void (Y_DorvFertigungsAuftrag::*text)(const Y_LStringW&);
};

constexpr TerminPaar kTermine[] = {
    {Y_TerminArt::NupaLieferTermin, Y_TerminArt::LieferTermin, &Y_DorvFertigungsAuftrag::SetLieferDatum,
     &Y_DorvFertigungsAuftrag::SetLieferText},
    {Y_TerminArt::TarxGlasLieferTermin, Y_TerminArt::GlasLieferTermin, &Y_DorvFertigungsAuftrag::SetGlasLieferDatum,
     &Y_DorvFertigungsAuftrag::SetGlasLieferText},
    {Y_TerminArt::TarxRolladenLieferTermin, Y_TerminArt::RolladenLieferTermin,
     &Y_DorvFertigungsAuftrag::SetRolladenLieferDatum, &Y_DorvFertigungsAuftrag::SetRolladenLieferText},
    {Y_TerminArt::ZerpaMontageTermin, Y_TerminArt::MontageTermin, &Y_DorvFertigungsAuftrag::SetMontageBeginn,
     &Y_DorvFertigungsAuftrag::SetMontageText},
};

}  // namespace

Y_Uc_DorvFAuftragNeuAnlegen::Y_Uc_DorvFAuftragNeuAnlegen(IWorkSpace* workSpace)
    : Y_Uc_DorvBasis(workSpace),
      m_model(new Y_Pac_Model_DorvFAuftragNeuAnlegen(this)),
      m_fAuftragArt(Y_AtFAuftragArt::AVFertigung()),
      m_fertigungsBeginn(Y_Date::GetCurrentDate()),
      m_datumsAuswahl(Y_AtDorvDatumsAuswahl::Automatisch())
{
    Init();
}

Y_Uc_DorvFAuftragNeuAnlegen::Y_Uc_DorvFAuftragNeuAnlegen(const Y_Uc_DorvFAuftragNeuAnlegen& other)
    : Y_Uc_DorvBasis(other)
{
    *this = other;
}

Y_Uc_DorvFAuftragNeuAnlegen& Y_Uc_DorvFAuftragNeuAnlegen::operator=(const Y_Uc_DorvFAuftragNeuAnlegen& other)
{
    if (this == &other) return *this;
    Y_Uc_DorvBasis::operator=(other);
    // A copy has a model of its own; everything else is copied as it stands.
    if (!m_model) m_model = new Y_Pac_Model_DorvFAuftragNeuAnlegen(this);
    m_usingPac = other.m_usingPac;
    m_initialData = other.m_initialData;
    m_nupaRequest = other.m_nupaRequest;
    m_fAuftragArt = other.m_fAuftragArt;
    m_fAuftragNr = other.m_fAuftragNr;
    m_lastFAuftragId = other.m_lastFAuftragId;
    m_bezeichnung = other.m_bezeichnung;
    m_fertigungsBeginn = other.m_fertigungsBeginn;
    m_fertigungsText = other.m_fertigungsText;
    m_posSelection = other.m_posSelection;
    m_belegArt = other.m_belegArt;
    m_belegNr = other.m_belegNr;
    m_belegIds = other.m_belegIds;
    m_isBelegSelectionSet = other.m_isBelegSelectionSet;
    m_mitBelegStapelSortierung = other.m_mitBelegStapelSortierung;
    m_isExterneFertigung = other.m_isExterneFertigung;
    m_fAuftragNrListe = other.m_fAuftragNrListe;
    m_fAufteilKennung = other.m_fAufteilKennung;
    m_fAufteilKey = other.m_fAufteilKey;
    m_datumsAuswahl = other.m_datumsAuswahl;
    m_extFertigungFile = other.m_extFertigungFile;
    m_holdsSaveLock = false;   // the lock stays with the one that took it
    return *this;
}

Y_Uc_DorvFAuftragNeuAnlegen::~Y_Uc_DorvFAuftragNeuAnlegen()
{
    Destroy();
}

Y_Uc_Basis* Y_Uc_DorvFAuftragNeuAnlegen::Create(IWorkSpace* workSpace)
{
    return new Y_Uc_DorvFAuftragNeuAnlegen(workSpace);
}

std::unique_ptr<Y_Uc_Basis> Y_Uc_DorvFAuftragNeuAnlegen::Clone() const
{
    return std::make_unique<Y_Uc_DorvFAuftragNeuAnlegen>(GetWorkSpace());
}

bool Y_Uc_DorvFAuftragNeuAnlegen::IsInValid() const
{
    return Y_Uc_DorvBasis::IsInValid() || m_model == nullptr;
}

void Y_Uc_DorvFAuftragNeuAnlegen::Update(Y_Uc_Basis* sender, const Y_UcMsg&)
{
    // No notice changes the creation inputs.
    if (sender) (void)IsInServerList(sender);
}

bool Y_Uc_DorvFAuftragNeuAnlegen::Init()
{
    m_datumsAuswahl = Y_AtDorvDatumsAuswahl::Automatisch();
    m_lastFAuftragId = X_Id();
    if (m_isBelegSelectionSet) return true;
    m_fAuftragNr.Empty();
    m_bezeichnung.Empty();
    m_belegIds.RemoveAll();
    return InitFertigungsAuftragAusBeleg();
}

bool Y_Uc_DorvFAuftragNeuAnlegen::InitFertigungsAuftragAusBeleg()
{
    m_fertigungsBeginn = Y_Date::GetCurrentDate();
    m_fertigungsText.Empty();
    m_datumsAuswahl = Y_AtDorvDatumsAuswahl::Automatisch();
    m_lastFAuftragId = X_Id();
    m_posSelection.RemoveAll();
    m_initialData.reset();
    return true;
}

void Y_Uc_DorvFAuftragNeuAnlegen::Destroy()
{
    if (m_holdsSaveLock) ResetLockOnSaveFAuftrag();
    m_initialData.reset();
    delete m_model;
    m_model = nullptr;
    m_nupaRequest = nullptr;
}

// ---- initial data of the current document ----

bool Y_Uc_DorvFAuftragNeuAnlegen::GetInitialFertigungsAuftragsData() { return ReadInitialData(nullptr); }

bool Y_Uc_DorvFAuftragNeuAnlegen::ReadInitialData(const Y_DorvFertigungsBeleg* beleg)
{
    m_initialData.reset();
    if (m_belegNr.IsEmpty() || m_belegArt.IsEmpty()) return false;
    // The production document, for the start of production, goes with the sales module's reading.
    const bool beginn = m_datumsAuswahl.IstAutomatisch();
    if (beginn && !beleg) ReadFertigungsBelegAhead(m_belegNr, Y_AtVKBelegArt(m_belegArt));
    // So do the readings that most likely follow: the search of the order's number and the
    // document's positions an order from the document takes (a guess that is wrong costs its read).
    if (!beleg && GetWorkSpace()) {
        if (m_fAuftragNr.IsEmpty())
            if (auto* nk = FindUseCase<Y_Uc_DorvNummernkreis>()) nk->ReadAheadNextNr(m_fAuftragArt);
        const Y_DorvFertigungsPosition prototype = SelectionPrototype();
        GetWorkSpace()->ReadAhead(&prototype, nullptr);
    }
    Y_DorvServiceCallProcessor processor(GetWorkSpace());
    if (GetServiceDataFromYPM(processor, ServiceBelegInfo, m_belegNr, m_belegArt)) {
        m_initialData = processor.TakeReply();
        if (m_initialData && beginn) GetFertigungsbeginnFromBeleg(beleg);
    }
    return m_initialData != nullptr;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetAnschriftenFromInitialData(Y_DorvFertigungsAuftrag* fAuftrag)
{
    if (!m_initialData || !fAuftrag) return false;
    const Y_ExchangeItemClass& data = *m_initialData;
    if (const Y_ExchangeValue* gp = data.GetItemValueNotNull("gpnummer")) fAuftrag->SetBelegGPIdentNr(gp->GetStringValue());
    if (const Y_ExchangeItemClass* beleg = data.GetItemClass("beleganschrift")) {
        GetAnschriftFromXClass(fAuftrag->GetBelegAnschriftForChange(), beleg);
        TakeKontakte(*fAuftrag, *beleg, kBelegKontakt);
    }
    if (const Y_ExchangeItemClass* liefer = data.GetItemClass("lieferanschrift")) {
        GetAnschriftFromXClass(fAuftrag->GetLieferAnschriftForChange(), liefer);
        TakeKontakte(*fAuftrag, *liefer, kLieferKontakt);
    }
    const Y_ExchangeItemSequence* seq = data.GetItemSequence("techniktermine");
    if (!seq) return true;
    Y_BelegTerminListe termine;
    termine.FromExchangeItem(seq);   // the dates that could be read count
    for (const TerminPaar& paar : kTermine) {
        Y_Termin termin;
        if (termine.Contains(paar.bevorzugt) && termine.Get(paar.bevorzugt).IsSet())
            termin = termine.Get(paar.bevorzugt);
        else if (termine.Contains(paar.einfach))
            termin = termine.Get(paar.einfach);
        else
            continue;
        (fAuftrag->*paar.datum)(termin.GetDatum());
        (fAuftrag->*paar.text)(termin.GetBemerkung());
    }
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetFertigungsbeginnFromBeleg(const Y_DorvFertigungsBeleg* beleg)
{
    if (!beleg) beleg = GetFertigungsBeleg(m_belegNr, Y_AtVKBelegArt(m_belegArt), true);
    if (!beleg) {
        Y_Error error;
        error.AddTailErrKey(KeyBelegNotFound, {Y_AtVKBelegArt(m_belegArt).GetT() + ": " + m_belegNr});
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    if (!beleg->GetFertigungsBeginn().IsNull()) {
        m_fertigungsBeginn = beleg->GetFertigungsBeginn().Get();
        m_fertigungsText = beleg->GetFertigungsText().Get();
    }
    return true;
}

// ---- building one order ----

bool Y_Uc_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftrag(const Y_ID& splitRangeId)
{
    if (!GetWorkSpace()) return false;
    auto fAuftrag = std::make_unique<Y_DorvFertigungsAuftrag>(Y_YidFactory::GetNewYid(), GetWorkSpace());
    if (!fAuftrag->GetYid().Get().IsValid()) {
        Y_Error error;
        error.AddTailErrKey(KeyNotCreateable);
        error.AddTailDetailError("Y_Uc_DorvFAuftragNeuAnlegen: new FAuftrag not createable!");
        GetErrorHandler()->ReportError(error);
        return false;
    }
    fAuftrag->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
    fAuftrag->SetFAuftragNr(m_fAuftragNr);
    fAuftrag->SetBezeichnung(m_bezeichnung);
    fAuftrag->SetErfassungsDatum(Y_Date::GetCurrentDate());
    fAuftrag->SetErfasser(YGetSettings()->GetUser());
    fAuftrag->SetFAuftragStatus(Y_AtDorvAuftragStatus::Erfasst());
    fAuftrag->SetDruckStatus(Y_AtDorvAuftragDruckStatus::Ohne());
    fAuftrag->SetFertigungsBeginn(m_fertigungsBeginn);
    fAuftrag->SetFertigungsText(m_fertigungsText);
    GetAnschriftenFromInitialData(fAuftrag.get());   // an order without addresses is stored all the same

    if (!m_posSelection.IsEmpty()) {
        // Checked when the order is stored, inside its transaction.
        if (!FindUseCase<Y_Uc_DorvFPositionBearbeiten>()) return false;
        fAuftrag->SetPositionsSelectionList(m_posSelection);
    }
    if (!InsertFertigungsAuftrag(fAuftrag.get(), splitRangeId)) return false;
    // Stored: the workspace holds the order from now on.
    fAuftrag.release();
    return true;
}

// The planner's check of the order's positions; its findings are reported. When it fails, the
// planner retries with the positions that passed; a check that could not run at all rejected
// nothing, and the selection stays.
bool Y_Uc_DorvFAuftragNeuAnlegen::CheckPositionen(Y_DorvFertigungsAuftrag& fAuftrag)
{
    auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>();
    if (!positionen) return false;
    Y_Yid_Array accepted;
    Y_String_Set modules;
    Y_ErrorLog log;
    const bool passed = positionen->CheckFPositionenFromFAuftrag(&fAuftrag, accepted, modules, log);
    if (!log.IsEmpty()) {
        Y_Error error;
        error.AddTailErrKey(KeyCheckPositionen, {m_fAuftragNr});
        Y_Error entries;
        log.ToError(entries, true);
        error.AddTailError(entries);
        YGetActiveErrorHandler()->ReportError(error);
    }
    fAuftrag.SetIncludedModulKeys(modules);
    if (!passed && !log.IsEmpty()) m_posSelection = accepted;
    return passed;
}

// ---- storing one order ----

namespace {

// Reads the records again so that what is in memory matches what is stored.
template <class Record, class... Args>
void Reload(IWorkSpace& ws, Args&&... args)
{
    const Record prototype(std::forward<Args>(args)...);
    ws.FindAndReload(&prototype);
}

}  // namespace

bool Y_Uc_DorvFAuftragNeuAnlegen::InsertFertigungsAuftrag(Y_DorvFertigungsAuftrag* fAuftrag, const Y_ID& splitRangeId)
{
    IWorkSpace* ws = GetWorkSpace();
    if (!fAuftrag || !ws) return false;
    const Y_ID fAuftragId = fAuftrag->GetYid().Get();
    const Y_LStringW nummer = fAuftrag->GetFAuftragNr();
    Y_LockList locks;
    locks.AddTail(YGetLockFactory()->CreateLock(fAuftragId, LockKey, true));

    // The planner's number check; nothing is locked or written yet. A number the range proposed
    // that another workstation has taken by now is replaced when the order is stored, so only its
    // form is checked here.
    const bool proposal = IsNumberProposal(nummer, splitRangeId);
    if (proposal ? !Y_Uc_DorvFAuftragValidieren::IsValidFAuftragNr(nummer, nullptr)
                 : !Y_Uc_DorvFAuftragValidieren::IsUniqueAndValidFAuftragNr(nummer, fAuftragId, nullptr))
        return false;

    const Y_Yid_Array auswahl = fAuftrag->GetPositionsSelectionList();
    struct LocksHeld {
        Y_Uc_DorvFAuftragNeuAnlegen* uc;
        ~LocksHeld() { uc->EndDataAccess(); }
    } locksHeld{this};
    // What is read under the write lock before anything is written goes to the server with the
    // check of the order's lock: the positions' locks, the positions for the planner's check and the
    // number's search.
    const auto readFirst = [&] {
        if (!auswahl.IsEmpty()) {
            ReadDataAccessAhead(auswahl, Y_Uc_DorvFPositionBearbeiten::LockKey, true);
            if (auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>()) positionen->ReadAheadFPositionen(auswahl);
        }
        Y_Uc_DorvFAuftragValidieren::ReadAheadFAuftragNr(ws, nummer);
    };
    auto begin = [&] {
        Y_Error beginError;
        bool begun = false;
        {
            Y_ErrorHandlerCookie cookie(beginError);
            begun = ws->BeginUnitOfWork(locks, readFirst);
        }
        if (begun) return true;
        // Nothing may be written outside a transaction: the store stops here.
        const Y_Error refusal = beginError.IsEmpty() ? YGetLockCtrl()->GetLastError() : beginError;
        if (!Y_LockCtrl::RefusalOwner(refusal).IsEmpty()) {
            ReportSaveLocked(locks, refusal);
        } else {
            // Not a lock of somebody else: the database would not begin.
            Y_Error error;
            error.AddTailErrKey(KeySaveFailed, {nummer});
            error.AddTailDetailError(refusal.ToText());
            GetErrorHandler()->ReportError(error);
        }
        return false;
    };
    if (!begin()) return false;
    // The positions are locked inside the transaction, where their locks cost no writes of their
    // own and nobody can take them before the commit. When another workstation holds one, the
    // transaction is given up and the positions are locked before it begins again, so the planner
    // can be asked to try again: while it is open, every other workstation's writes wait for it,
    // the release of the lock the planner waits for included. Inside it the position updates take
    // the same locks again.
    if (!auswahl.IsEmpty()) {
        bool held = false;
        {
            Y_Error refusal;   // the planner is asked below
            Y_ErrorHandlerCookie quiet(refusal);
            held = StartDataAccess(auswahl, Y_Uc_DorvFPositionBearbeiten::LockKey, true, RetryReport);
        }
        if (!held) {
            ws->RollbackTransaction();
            if (!StartDataAccess(auswahl, Y_Uc_DorvFPositionBearbeiten::LockKey, true, RetryAsk) || !begin())
                return false;
        }
        // The planner's check reads the positions under their locks inside the transaction, where
        // nobody else writes: what it finds is what is stored.
        if (!CheckPositionen(*fAuftrag)) {
            EndDataAccess();   // the positions' locks taken in the transaction are given up with it
            ws->RollbackTransaction();
            // Nothing in memory may keep what the roll-back took back.
            for (int i = 0; i < auswahl.GetSize(); ++i) Reload<Y_DorvFertigungsPosition>(*ws, auswahl.GetAt(i));
            return false;
        }
    }

    // One unit of work: the number, the order, the counter, the positions and the documents are
    // stored together or not at all.
    Y_ErrorLog log;
    Y_Yid_Set belegIds;
    std::vector<Y_Uc_DorvBelegBearbeiten::Notice> sent;
    Y_Uc_DorvBelegBearbeiten* belege = nullptr;
    Y_LStringW replaced;   // the range's next free number, when the proposal was taken meanwhile
    // Whatever the steps report goes into the one report of this store.
    Y_Error reported;
    reported.MitSammelModus();
    bool stored = false;
    {
        Y_ErrorHandlerCookie gather(reported);
        stored = [&] {
            {
                // The write lock of the transaction is held: no other workstation can store the number
                // between this check and the insert.
                Y_Error error;
                if (!Y_Uc_DorvFAuftragValidieren::IsUniqueFAuftragNr(ws, nummer, fAuftragId, &error)) {
                    // Another workstation stored the range's proposal since it was made: the order
                    // takes the range's next free number, searched under the same write lock. A
                    // number the planner typed stays refused.
                    if (!proposal || !error.ContainsKey(Y_Uc_DorvFAuftragValidieren::KeyNotUnique)) {
                        log.AddError(error);
                        return false;
                    }
                    replaced = NextFreeNumber(splitRangeId);
                    Y_Error again;
                    if (replaced.IsEmpty() || replaced == nummer ||
                        !Y_Uc_DorvFAuftragValidieren::IsUniqueFAuftragNr(ws, replaced, fAuftragId, &again)) {
                        log.AddError(error);
                        log.AddError(again);
                        replaced.Empty();
                        return false;
                    }
                    fAuftrag->SetFAuftragNr(replaced);
                }
            }
            {
                Y_Error error;
                Y_ErrorHandlerCookie cookie(error);
                if (!ws->InsertObject(fAuftrag)) {
                    log.AddError(error);
                    return false;
                }
            }
            Y_LStringW nr = fAuftrag->GetFAuftragNr();
            if (splitRangeId == Y_ID(0)) {
                if (auto* nk = FindUseCase<Y_Uc_DorvNummernkreis>()) nk->UpdateNummernKreis(m_fAuftragArt, nr);
            } else if (auto* nk = FindUseCase<Y_Uc_DorvNummernkreis_FAufteilung>()) {
                nk->UpdateNummernKreis(splitRangeId, nr);
            }
            if (auswahl.IsEmpty()) return true;
            auto* positionen = FindUseCase<Y_Uc_DorvFPositionBearbeiten>();
            belege = FindUseCase<Y_Uc_DorvBelegBearbeiten>();
            if (!positionen || !belege) return false;
            if (!positionen->AddFPositionenToNewFAuftrag(fAuftrag, belegIds, log, false) || log.HasErrors()) return false;
            // A position another order took since the check is left as it is by the update; the
            // order is then not what the planner chose. The positions' documents are rated below:
            // their counts go to the server with the reading of the documents.
            std::vector<std::pair<Y_LStringW, Y_LStringW>> rated;
            for (int i = 0; i < auswahl.GetSize(); ++i) {
                const Y_DorvFertigungsPosition prototype(auswahl.GetAt(i));
                const auto* position = dynamic_cast<const Y_DorvFertigungsPosition*>(ws->Find(&prototype));
                if (!position) {
                    log.AddError(KeyPositionNotFound, {auswahl.GetAt(i).ToString()});
                    return false;
                }
                if (position->GetFAuftragId().IsNull() || position->GetFAuftragId().Get() != fAuftragId) {
                    log.AddError(Y_Uc_DorvFPositionBearbeiten::KeyNotAvailable,
                                 {position->GetPosNr().Get(), position->GetFAuftragNr().Get()});
                    return false;
                }
                std::pair<Y_LStringW, Y_LStringW> beleg{position->GetBelegNr().Get(), position->GetBelegArt().Get()};
                if (std::find(rated.begin(), rated.end(), beleg) == rated.end()) {
                    Y_FBelegStatusControler::ReadStatusChangeAhead(beleg.first, beleg.second, ws);
                    rated.push_back(std::move(beleg));
                }
            }
            return belege->UpdateFBelegStatusListe(belegIds, log, true, sent) && !log.HasErrors();
        }();
    }
    if (!reported.IsEmpty()) log.AddError(reported);

    bool committed = false;
    if (stored) {
        Y_Error error;
        // The positions' locks go with the commit: nobody else sees them free before it, and the
        // release costs no transaction of its own (a failed commit still releases them).
        EndDataAccess();
        {
            Y_ErrorHandlerCookie cookie(error);
            committed = ws->CommitTransaction();   // a failed commit has rolled back
        }
        if (!committed) {
            error.AddHeadDetailError("Y_Uc_DorvFAuftragNeuAnlegen: save FAuftrag, commit failed!");
            log.AddError(error);
        }
    } else {
        EndDataAccess();   // the positions' locks taken in the transaction are given up with it
        ws->RollbackTransaction();
    }

    if (!committed) {
        fAuftrag->SetFAuftragNr(nummer);
        // The sales-document module heard of documents whose new state is not stored.
        if (belege && !sent.empty()) belege->TakeBackNotices(sent, log);
        // Nothing in memory may claim an order that is not stored.
        for (int i = 0; i < auswahl.GetSize(); ++i) Reload<Y_DorvFertigungsPosition>(*ws, auswahl.GetAt(i));
        for (const Y_ID& belegId : belegIds) Reload<Y_DorvFertigungsBeleg>(*ws, belegId, true);
        // The roll-back gave the order back: the caller deletes it.
        Y_Error error;
        error.AddTailErrKey(KeySpeichern);
        error.AddTailErrKey(KeySaveFailed, {nummer});
        Y_Error entries;
        log.ToError(entries, true);
        error.AddTailError(entries);
        GetErrorHandler()->ReportError(error);
        return false;
    }

    m_lastFAuftragId = fAuftragId;
    if (!replaced.IsEmpty()) {
        // The planner learns the number the order got.
        m_fAuftragNr = replaced;
        Y_Error notice;
        notice.AddTailErrKey(KeyNrReplaced, {nummer, replaced});
        YGetActiveErrorHandler()->ReportError(notice);
    }
    // What the stored steps noted without failing belongs to the closing report.
    Y_ErrorLog closing;
    closing.Append(log);
    // Telling the capacity-planning module is not part of storing: the order stays stored whatever
    // it answers.
    if (IsFAuftragNotifyEnabled()) {
        Y_Error collected;
        collected.MitSammelModus();
        {
            Y_ErrorHandlerCookie cookie(collected);
            Y_ExchangeItemClass item(Y_Uc_DorvFAuftragBearbeiten::ServiceDataItem);
            if (auto* bearbeiten = FindUseCase<Y_Uc_DorvFAuftragBearbeiten>()) {
                if (bearbeiten->GetFAuftragDataForNupaService(item, fAuftrag))
                    ProcessNupaServiceCall(ServiceInsertFertigung, item);
            } else {
                Y_Error missing;
                missing.AddTailErrKey(KeyUseCaseMissing, {Y_Uc_DorvFAuftragBearbeiten::StaticClassName()});
                YGetActiveErrorHandler()->ReportError(missing);
            }
        }
        if (!collected.IsEmpty()) {
            collected.AddHeadErrKey(KeyNupaInsertFailed);
            closing.AddError(collected);
        }
    }
    if (!closing.IsEmpty()) {
        Y_Error error;
        error.AddTailErrKey(KeySpeichern);
        error.AddTailErrKey(KeyNichtVollstaendig, {fAuftrag->GetFAuftragNr()});
        error.AddTailDetailError(closing.ToText());
        YGetActiveErrorHandler()->ReportError(error);
    }
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::IsNumberProposal(const Y_LStringW& nummer, const Y_ID& splitRangeId)
{
    if (splitRangeId == Y_ID(0)) {
        const auto* nk = FindUseCase<Y_Uc_DorvNummernkreis>();
        return nk && nk->IsProposal(nummer, m_fAuftragArt);
    }
    const auto* nk = FindUseCase<Y_Uc_DorvNummernkreis_FAufteilung>();
    return nk && nk->IsProposal(nummer, splitRangeId);
}

Y_LStringW Y_Uc_DorvFAuftragNeuAnlegen::NextFreeNumber(const Y_ID& splitRangeId)
{
    if (splitRangeId == Y_ID(0)) {
        auto* nk = FindUseCase<Y_Uc_DorvNummernkreis>();
        return nk ? nk->ReturnOrGenerateNextNr(m_fAuftragArt) : Y_LStringW();
    }
    auto* nk = FindUseCase<Y_Uc_DorvNummernkreis_FAufteilung>();
    return nk ? nk->ReturnOrGenerateNextNr(splitRangeId, m_fAufteilKey, m_fAufteilKennung) : Y_LStringW();
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetIncludedBelegInFAuftrag(Y_String_Array& belege)
{
    if (m_lastFAuftragId.IsNull() || !GetWorkSpace()) return true;
    const Y_DorvSqlCommandFactory factory(GetWorkSpace());
    const Y_SqlQuery sql = factory.GetFAuftragsBelege(m_lastFAuftragId.Get());
    if (sql.IsEmpty()) return true;
    const std::unique_ptr<Y_DynamicDataObjectSequence> rows = GetWorkSpace()->DynamicSQLFind(sql, 10);
    if (!rows) return true;
    for (int i = 0; i < rows->GetAnzahl(); ++i) {
        const Y_DynamicDataObject* row = rows->GetElement(i);
        X_String belegNr;
        if (!row || !row->GetString(Y_DorvFertigungsPosition::GetColNameBelegNr(), belegNr)) continue;
        X_Int32 art;
        const bool betriebsAuftrag = row->GetInt32(Y_DorvFertigungsPosition::GetColNameBelegArt(), art) &&
                                     Y_AtVKBelegArt(art.Get()).IstBetriebsAuftrag();
        belege.Add((betriebsAuftrag ? "B|" : "A|") + belegNr.Get());
    }
    return true;
}

// ---- number check of the planner's number ----

bool Y_Uc_DorvFAuftragNeuAnlegen::CheckFAuftragNummer()
{
    Y_Error error;
    error.SetSammelModus(true);
    if (!Y_Uc_DorvFAuftragValidieren::IsValidFAuftragNr(m_fAuftragNr, &error)) {
        error.HandleErrors();
        return false;
    }
    auto* nk = FindUseCase<Y_Uc_DorvNummernkreis>();
    if (!nk) return false;
    if (!nk->IsValidFAuftragNr(m_fAuftragNr, m_fAuftragArt, true)) return false;
    // "fa000007" passes the form of "FA{N:6}" as "FA000007" does, and must be found taken as well.
    m_fAuftragNr = nk->InRangeCase(m_fAuftragNr, m_fAuftragArt);
    if (Y_Uc_DorvFAuftragValidieren::IsUniqueFAuftragNr(m_fAuftragNr, Y_ID(0), &error)) return true;
    if (!error.ContainsKey(Y_Uc_DorvFAuftragValidieren::KeyNotUnique)) {
        // The search could not be run: that is an error, not a taken number.
        if (error.IsEmpty())
            error.AddTailErrKey(KeyUseCaseMissing, {Y_Uc_DorvFAuftragValidieren::GetClassNameW()});
        error.HandleErrors();
        return false;
    }
    const Y_StringParam_List params = {m_fAuftragNr};
    Y_Resource* resource = YGetResource();
    // Without a text of its own a key shows itself; these questions then show their fixed text.
    auto text = [&](const char* key, const char* fallback) {
        const Y_LStringW t = resource->GetText(key, params);
        return t == key ? Y_LStringW(fallback) : t;
    };
    const Y_LStringW caption = resource->GetText(KeyMessageCaption);
    if (nk->SollNKNummerHochzaehlen(m_fAuftragArt)) {
        Y_MessageBox box(text(KeyNrNotUniqueAsk, "Die Fertigungsauftragnummer ist bereits vorhanden! Soll eine neue "
                                                 "Nummer generiert werden?"),
                         caption, Y_MessageBox::IconQuestion, Y_MessageBox::ButtonsYesNo);
        if (box.RunModal() == Y_MessageBox::AnswerYes) m_fAuftragNr = nk->ReturnOrGenerateNextNr(m_fAuftragArt);
    } else {
        Y_MessageBox box(text(KeyNrNotUnique, "Die Fertigungsauftragnummer ist bereits vorhanden!"), caption,
                         Y_MessageBox::IconWarning, Y_MessageBox::ButtonsOk);
        box.RunModal();
    }
    // Also with a new number: the caller checks it again.
    return false;
}

// ---- creation inputs from documents and positions ----

void Y_Uc_DorvFAuftragNeuAnlegen::SetBelegForAuftragAusBeleg(const Y_LStringW& belegArt, const Y_LStringW& belegNr)
{
    m_belegArt = belegArt;
    m_belegNr = belegNr;
}

// The search of the document's positions, in their order on the document.
Y_DorvFertigungsPosition Y_Uc_DorvFAuftragNeuAnlegen::SelectionPrototype() const
{
    Y_DorvFertigungsPosition prototype;
    prototype.SetBelegNr(m_belegNr);
    prototype.SetBelegArt(m_belegArt);
    prototype.SetSortByPosRang(true);
    return prototype;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetPosSelectionListByBelegNr()
{
    Y_WaitIndicator wait(0);
    if (!GetWorkSpace()) return false;
    const Y_DorvFertigungsPosition prototype = SelectionPrototype();
    std::unique_ptr<IStorableSequenz> found = GetWorkSpace()->MultiFind(&prototype, 100, false);
    const auto* liste = dynamic_cast<const Y_DorvFertigungsPositionListe*>(found.get());
    if (!liste) {
        Y_Error error;
        error.AddTailErrKey(KeyPositionenInvalid);
        YGetActiveErrorHandler()->ReportError(error);
        return false;
    }
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        const Y_DorvFertigungsPosition* position = liste->GetElement(i);
        if (!position) {
            YGetActiveErrorHandler()->ReportText("PosEntryList->GetElement ins NULL!");
            return false;
        }
        if (!position->HasFertAuftragRef() && position->GetFPosStatus().IstVerfuegbar())
            m_posSelection.Add(position->GetYid().Get());
    }
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::ErzeugeFertigungsAuftragAusBeleg()
{
    m_posSelection.RemoveAll();
    if (!GetPosSelectionListByBelegNr()) return false;
    return ErzeugeFertigungsAuftrag(Y_ID(0));
}

bool Y_Uc_DorvFAuftragNeuAnlegen::AddSelectedPositionen(const Y_Yid_Array& positionIds)
{
    const bool warLeer = m_posSelection.IsEmpty();
    bool doppelt = false;
    for (int i = 0; i < positionIds.GetSize(); ++i) {
        const Y_ID id = positionIds.GetAt(i);
        if (m_posSelection.Contains(id))
            doppelt = true;
        else
            m_posSelection.Add(id);
    }
    if (doppelt) {
        Y_Error error;
        error.AddTailErrKey(KeyDoppelteSelektion);
        YGetActiveErrorHandler()->ReportError(error);
    }
    if (warLeer) AktualisiereFertigungsBeginn();
    return true;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::SetSelectedBelegListe(const IStorableListe* belege)
{
    m_belegIds.RemoveAll();
    m_isBelegSelectionSet = false;
    m_posSelection.RemoveAll();
    if (!belege) return false;
    for (int i = 0; i < belege->GetAnzahl(); ++i) {
        const auto* beleg = dynamic_cast<const Y_DorvFertigungsBeleg*>(belege->GetAt(i));
        if (!beleg) continue;
        SetBelegForAuftragAusBeleg(beleg->GetBelegArt().Get(), beleg->GetBelegNr().Get());
        GetPosSelectionListByBelegNr();   // a document without a position list does not stop the others
        m_belegIds.Add(beleg->GetBelegId().Get());
        if (i == 0) GetInitialFertigungsAuftragsData();
    }
    if (belege->GetAnzahl() > 0) m_isBelegSelectionSet = true;
    return true;
}

void Y_Uc_DorvFAuftragNeuAnlegen::ResetBelegSelection()
{
    m_belegIds.RemoveAll();
    m_isBelegSelectionSet = false;
    m_isExterneFertigung = false;
    m_posSelection.RemoveAll();
}

void Y_Uc_DorvFAuftragNeuAnlegen::ResetPosSelectionList()
{
    m_posSelection.RemoveAll();
}

bool Y_Uc_DorvFAuftragNeuAnlegen::AktualisiereFertigungsBeginn()
{
    if (m_posSelection.IsEmpty()) return false;
    const Y_DorvFertigungsPosition* first = GetFPosition(m_posSelection.GetAt(0));
    if (!first) return false;
    SetBelegForAuftragAusBeleg(first->GetBelegArt().Get(), first->GetBelegNr().Get());
    return GetInitialFertigungsAuftragsData();
}

Y_DorvFertigungsPosition* Y_Uc_DorvFAuftragNeuAnlegen::GetFPosition(const Y_ID& positionId) const
{
    if (!GetWorkSpace()) return nullptr;
    const Y_DorvFertigungsPosition prototype(positionId);
    auto* position = dynamic_cast<Y_DorvFertigungsPosition*>(GetWorkSpace()->Find(&prototype));
    if (!position) {
        Y_Error error;
        error.AddTailErrKey(KeyPositionNotFound, {positionId.ToString()});
        YGetActiveErrorHandler()->ReportError(error);
    }
    return position;
}

bool Y_Uc_DorvFAuftragNeuAnlegen::GetSelectionReport(Y_Report& report)
{
    Y_Resource* resource = YGetResource();
    if (m_posSelection.IsEmpty()) {
        report.AddString(resource->GetText(KeyNoPositionSelected));
        report.AddNewLine();
        return true;
    }
    Y_DorvReporter reporter;
    report.AddFormat(Y_Report::FormatTable, true);
    report.AddFormat(Y_Report::FormatParagraph, true);
    report.AddFormat(Y_Report::FormatRow, true);
    report.AddFormat(Y_Report::FormatHeadCell, true);
    report.AddString(resource->GetText(KeyPosReportHeadline));
    report.AddFormat(Y_Report::FormatHeadCell, false);
    report.AddFormat(Y_Report::FormatRow, false);
    report.AddFormat(Y_Report::FormatParagraph, false);
    int row = 0;
    bool ok = true;
    for (int i = 0; i < m_posSelection.GetSize() && ok; ++i) {
        const Y_DorvFertigungsPosition* position = GetFPosition(m_posSelection.GetAt(i));
        ok = position && reporter.AddSelectionBlock(position, row, report);
    }
    report.AddFormat(Y_Report::FormatTable, false);
    return ok;
}

// ---- the save lock ----

bool Y_Uc_DorvFAuftragNeuAnlegen::SetLockOnSaveFAuftrag() { return SetSaveLock(m_holdsSaveLock); }

bool Y_Uc_DorvFAuftragNeuAnlegen::ResetLockOnSaveFAuftrag() { return ResetSaveLock(m_holdsSaveLock); }

bool Y_Uc_DorvFAuftragNeuAnlegen::GenerateNewFAuftragNummer(Y_LStringW proposal)
{
    auto* nk = FindUseCase<Y_Uc_DorvNummernkreis>();
    if (!nk) return false;
    if (nk->SollNKNummerGenerieren(m_fAuftragArt)) {
        bool fest = false;
        m_fAuftragNr = nk->GenerateNKNummer(m_fAuftragArt, 0, fest);
    } else {
        m_fAuftragNr = std::move(proposal);
    }
    return true;
}

std::unique_ptr<Y_Validator> Y_Uc_DorvFAuftragNeuAnlegen::GetNkValidator()
{
    auto* nk = FindUseCase<Y_Uc_DorvNummernkreis>();
    return nk ? nk->CreateNkValidator(m_fAuftragArt, true) : nullptr;
}

/*
 * Edits one order through a working copy: BearbeiteFAuftrag replaces the copy, the setters change
 * it, and SpeichereFAuftrag hands it to the use case. The positions are a vector of pointers to
 * records held elsewhere, filled by GetFPositionsListe on first use. The selection is kept as ids
 * rather than row numbers, so removing and moving look up the current row each time. Opening a
 * construction position stands apart: it makes two service calls and reshapes the reply of the
 * first into the command of the second.
 */
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"

#include <algorithm>

#include "Dorv/model/YAtDorvAuftragStatus.h"
#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "YUI32U.h"

Y_Pac_Model_DorvFAuftragBearbeiten::Y_Pac_Model_DorvFAuftragBearbeiten(Y_Pac_Basis* /*parent*/,
                                                                       Y_Uc_DorvFAuftragBearbeiten* useCase)
    : Y_Model_Basis(useCase), m_useCase(useCase)
{
}

Y_Pac_Model_DorvFAuftragBearbeiten::~Y_Pac_Model_DorvFAuftragBearbeiten() = default;

// ---- life cycle ----

bool Y_Pac_Model_DorvFAuftragBearbeiten::BearbeiteFAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag)
{
    // The copy, the positions and the selection are dropped before the null test, so a null order
    // leaves none of them behind from the previous order.
    m_fAuftrag.reset();
    m_positionen.clear();
    m_positionenLoaded = false;
    m_selected.RemoveAll();
    if (!fAuftrag) return false;
    m_fAuftrag = std::make_unique<Y_DorvFertigungsAuftrag>(fAuftrag->GetWorkSpace());
    m_fAuftrag->FillFertigungsAuftragKopie(fAuftrag);
    // Loads the positions at once instead of waiting for the first use. False here means that they
    // could not be loaded; the working copy stays set all the same.
    return GetFPositionsListe() != nullptr;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::ReloadData()
{
    // The outcome in the use case does not reach the caller: the result is true even when there is
    // no use case. RefreshData follows the same rule.
    if (m_useCase) m_useCase->ReloadData();
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::RefreshData()
{
    if (m_useCase) m_useCase->RefreshData();
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::SpeichereFAuftrag()
{
    if (!m_useCase || !m_fAuftrag) return false;
    // The vector's order is what gets saved, so the ids are collected from front to back. A list
    // that was never loaded is skipped, because its empty vector would otherwise be handed over as
    // an order without positions.
    if (m_positionenLoaded) {
        Y_Yid_Array ids;
        for (const Y_DorvFertigungsPosition* p : m_positionen) ids.Add(p->GetYid().Get());
        m_fAuftrag->SetPositionsSelectionList(ids);
    }
    return m_useCase->SpeichereFAuftrag(m_fAuftrag.get());
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::SetLockOnSaveFAuftrag()
{
    return m_useCase && m_useCase->SetLockOnSaveFAuftrag();
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::ResetLockOnSaveFAuftrag()
{
    return m_useCase && m_useCase->ResetLockOnSaveFAuftrag();
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::IsFAuftragFertig() const
{
    return m_fAuftrag && m_fAuftrag->GetFAuftragStatus().IstFertig();
}

// ---- addresses and contacts ----

Y_Anschrift* Y_Pac_Model_DorvFAuftragBearbeiten::GetAnschriftForChange(bool liefer)
{
    // Callers get a pointer into the working copy, so it is valid only until BearbeiteFAuftrag
    // replaces that copy.
    if (!m_fAuftrag) return nullptr;
    return liefer ? &m_fAuftrag->GetLieferAnschriftForChange() : &m_fAuftrag->GetBelegAnschriftForChange();
}

const Y_Anschrift* Y_Pac_Model_DorvFAuftragBearbeiten::GetAnschrift(bool liefer) const
{
    if (!m_fAuftrag) return nullptr;
    return liefer ? &m_fAuftrag->GetLieferAnschrift() : &m_fAuftrag->GetBelegAnschrift();
}

namespace {

// Folds two cases into Y_ID(0): no address at all, which is what GetAnschrift gives without an
// order, and an address whose country id is null.
Y_ID LandIdOf(const Y_Anschrift* anschrift)
{
    return anschrift && !anschrift->GetLandId().IsNull() ? anschrift->GetLandId().Get() : Y_ID(0);
}

// The contact rows of one address: data key, resource key of the kind, value and text columns.
struct KontaktZeile {
    // The two data keys identify a row to the outside: GetITKontaktListe gives one out as the
    // row's key, and SetITKontakt finds the row again by it.
    const char* beleg;
    const char* liefer;
    const char* artKey;
    // Member pointers let one loop serve both addresses. Each getter must pair with the setter of
    // the same field below, or an edit would land in a different field from the one shown.
    Y_LStringW (Y_DorvFertigungsAuftrag::*belegWert)() const;
    Y_LStringW (Y_DorvFertigungsAuftrag::*belegText)() const;
    Y_LStringW (Y_DorvFertigungsAuftrag::*lieferWert)() const;
    Y_LStringW (Y_DorvFertigungsAuftrag::*lieferText)() const;
    void (Y_DorvFertigungsAuftrag::*setBelegWert)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*setBelegText)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*setLieferWert)(const Y_LStringW&);
    void (Y_DorvFertigungsAuftrag::*setLieferText)(const Y_LStringW&);
};

using A = Y_DorvFertigungsAuftrag;
// The order here is the order of the rows shown, and the position becomes the row's data id: 0 and
// 1 for the telephones, 2 for the mail. The initialisers are positional, so they must follow the
// field order of KontaktZeile; most members share a type, and a swap would compile unnoticed.
const KontaktZeile kKontakte[] = {
    {"BelegTelefon1", "LieferTelefon1", "DORV_TELEFON1", &A::GetBelegTelefon1, &A::GetBelegTelText1,
     &A::GetLieferTelefon1, &A::GetLieferTelText1, &A::SetBelegTelefon1, &A::SetBelegTelText1, &A::SetLieferTelefon1,
     &A::SetLieferTelText1},
    {"BelegTelefon2", "LieferTelefon2", "DORV_TELEFON2", &A::GetBelegTelefon2, &A::GetBelegTelText2,
     &A::GetLieferTelefon2, &A::GetLieferTelText2, &A::SetBelegTelefon2, &A::SetBelegTelText2, &A::SetLieferTelefon2,
     &A::SetLieferTelText2},
    {"BelegEMail", "LieferEMail", "DORV_EMAIL", &A::GetBelegEMail, &A::GetBelegEMailText, &A::GetLieferEMail,
     &A::GetLieferEMailText, &A::SetBelegEMail, &A::SetBelegEMailText, &A::SetLieferEMail, &A::SetLieferEMailText},
};

}  // namespace

Y_ID Y_Pac_Model_DorvFAuftragBearbeiten::GetIdBelegLand() const { return LandIdOf(GetAnschrift(false)); }
Y_ID Y_Pac_Model_DorvFAuftragBearbeiten::GetIdLieferLand() const { return LandIdOf(GetAnschrift(true)); }

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetITKontaktListe(bool liefer, Y_ListItemList& list) const
{
    list.RemoveAll();
    int index = 0;
    for (const KontaktZeile& z : kKontakte) {
        auto row = std::make_unique<Y_ListItem>();
        row->SetKey(liefer ? z.liefer : z.beleg);
        row->SetData(Y_ID(index++));
        row->SetText(0, YGetResource()->GetText(z.artKey));
        // Without an order the rows still appear with their kind in column 0; only the value and
        // text columns are left unset.
        if (m_fAuftrag) {
            row->SetText(1, (m_fAuftrag.get()->*(liefer ? z.lieferWert : z.belegWert))());
            row->SetText(2, (m_fAuftrag.get()->*(liefer ? z.lieferText : z.belegText))());
        }
        list.AddTail(std::move(row));
    }
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::SetITKontakt(const Y_LStringW& dataKey, const Y_LStringW& wert,
                                                      const Y_LStringW& text)
{
    if (!m_fAuftrag) return false;
    for (const KontaktZeile& z : kKontakte) {
        // Keys are compared without regard to case, and the matching key also chooses the address:
        // "lieferemail" writes the delivery mail, "BelegEMail" the document one. A key that
        // matches neither column moves on to the next row.
        const bool liefer = dataKey.EqualsNoCase(z.liefer);
        if (!liefer && !dataKey.EqualsNoCase(z.beleg)) continue;
        (m_fAuftrag.get()->*(liefer ? z.setLieferWert : z.setBelegWert))(wert);
        (m_fAuftrag.get()->*(liefer ? z.setLieferText : z.setBelegText))(text);
        return true;
    }
    return false;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetLandListe(Y_ListItemList& list) const
{
    // The list is not emptied first, unlike in GetITKontaktListe; the no-choice row and the
    // countries go behind whatever it already holds.
    auto none = std::make_unique<Y_ListItem>(YGetResource()->GetText(KeyKeineAuswahl));
    none->SetText(1, Y_LStringW());
    none->SetData(Y_YidFactory::GetYidKeinenEintrag());
    list.AddTail(std::move(none));
    return YGetLandServer()->FillListItems(list);
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::CopyAnschriftToClipboard(bool liefer)
{
    const Y_Anschrift* anschrift = GetAnschrift(liefer);
    if (!anschrift) return false;
    return Y_Bo_FormatedDataSource(*anschrift).SetToClipboard();
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::CopyAnschriftFromClipboard(bool liefer)
{
    Y_Anschrift* anschrift = GetAnschriftForChange(liefer);
    if (!anschrift) return false;
    // Read into a copy: the address changes only when the clipboard held a whole one.
    Y_Anschrift restored;
    if (!Y_Bo_FormatedDataSource::RestoreFromClipboard(restored)) return false;
    *anschrift = restored;
    SetChanged(IMvcMsg(Y_LStringW()));
    return true;
}

// ---- positions tab ----

Y_Pac_Model_DorvFAuftragBearbeiten::Positionen* Y_Pac_Model_DorvFAuftragBearbeiten::GetFPositionsListe()
{
    // Shares the loading code of the const overload. Casting const away is legitimate because the
    // pointer leads to m_positionen, which is mutable.
    return const_cast<Positionen*>(static_cast<const Y_Pac_Model_DorvFAuftragBearbeiten*>(this)->GetFPositionsListe());
}

const Y_Pac_Model_DorvFAuftragBearbeiten::Positionen* Y_Pac_Model_DorvFAuftragBearbeiten::GetFPositionsListe() const
{
    if (m_positionenLoaded) return &m_positionen;
    if (!m_useCase || !m_fAuftrag) return nullptr;
    // A failed load returns null without setting the loaded flag, so the next call tries again. An
    // order with no positions counts as loaded and gives an empty vector, not null.
    const std::unique_ptr<Y_DorvFertigungsPositionListe> liste = m_useCase->LoadFPositionListe(m_fAuftrag->GetYid().Get());
    if (!liste) return nullptr;
    for (int i = 0; i < liste->GetAnzahl(); ++i) {
        // Null elements are left out, so the other methods can dereference each entry without a
        // test. Row numbers therefore count the kept positions, not the elements of the loaded
        // list.
        if (Y_DorvFertigungsPosition* p = liste->GetElement(i)) m_positionen.push_back(p);
    }
    m_positionenLoaded = true;
    return &m_positionen;
}

int Y_Pac_Model_DorvFAuftragBearbeiten::GetCountPositionsListe() const
{
    const Positionen* liste = GetFPositionsListe();
    return liste ? static_cast<int>(liste->size()) : 0;
}

const Y_DorvFertigungsPosition* Y_Pac_Model_DorvFAuftragBearbeiten::GetPosition(int row) const
{
    const Positionen* liste = GetFPositionsListe();
    // The lower bound is tested before the cast to an unsigned type, where -1 would become a huge
    // index.
    if (!liste || row < 0 || row >= static_cast<int>(liste->size())) return nullptr;
    return (*liste)[static_cast<std::size_t>(row)];
}

int Y_Pac_Model_DorvFAuftragBearbeiten::IndexOf(const Y_ID& id) const
{
    // Asking for the list also loads it when needed. A list that cannot be loaded gives -1, the
    // same answer as an unknown id.
    const Positionen* liste = GetFPositionsListe();
    if (!liste) return -1;
    for (std::size_t i = 0; i < liste->size(); ++i) {
        if ((*liste)[i]->GetYid().Get() == id) return static_cast<int>(i);
    }
    return -1;
}

Y_DorvFertigungsPosition* Y_Pac_Model_DorvFAuftragBearbeiten::GetFPositionByKid(const Y_ID& id)
{
    const int i = IndexOf(id);
    // Indexing the member directly is fine here, because an index of 0 or more means that IndexOf
    // has already loaded the list.
    return i < 0 ? nullptr : m_positionen[static_cast<std::size_t>(i)];
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::SetSelectedPosition(const std::vector<int>& rows)
{
    if (!GetFPositionsListe()) return false;
    std::unique_ptr<Y_ProgressWaitIndicator> progress;
    // The indicator appears only above the threshold: 100 rows run without it, 101 rows with it.
    // The pointer stays null otherwise, hence the test in the loop.
    if (static_cast<int>(rows.size()) > ProgressThreshold) {
        progress = std::make_unique<Y_ProgressWaitIndicator>(100, 100, nullptr);
        progress->SetRange(static_cast<int>(rows.size()));
    }
    // Built apart, so that a row without a position leaves the selection as it was.
    Y_Yid_Array selected;
    for (int row : rows) {
        if (progress) progress->StepIt();
        const Y_DorvFertigungsPosition* position = GetPosition(row);
        if (!position) return false;
        selected.Add(position->GetYid().Get());
    }
    m_selected = selected;
    return true;
}

Y_LStringW Y_Pac_Model_DorvFAuftragBearbeiten::GetRowCountForStatusBar() const
{
    Y_LStringW text;
    // If the text cannot be evaluated, the result is an empty string and not a half-filled one.
    if (!EvaluateString(text, YGetResource()->GetText(KeyObjekteMarkiert), {Y_LStringW::FromInt(GetAnzahlSelected())}))
        return Y_LStringW();
    return text;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::AddToFPositionsListe(const Y_Yid_Array& ids)
{
    return AddFPositionen(ids, [](Y_DorvFertigungsPosition*) {});
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::AddFPositionen(const Y_Yid_Array& ids,
                                                        const std::function<void(Y_DorvFertigungsPosition*)>& added)
{
    Positionen* liste = GetFPositionsListe();
    if (!liste || !m_useCase) return false;
    bool doppelt = false;
    for (int i = 0; i < ids.GetSize(); ++i) {
        const Y_ID id = ids.GetAt(i);
        // The check runs against the growing list, so it also catches an id given twice in the
        // same call. Duplicates are only noted here and reported together after the loop, which
        // gives one message however many there are.
        if (IndexOf(id) >= 0) {
            doppelt = true;
            continue;
        }
        Y_DorvFertigungsPosition* position = m_useCase->GetFPosition(id);
        if (!position) return false;   // reported by the use case
        // The position joins the list before the callback runs, so the callback can already find
        // it there.
        liste->push_back(position);
        added(position);
    }
    if (doppelt) {
        Y_Error error;
        error.AddTailErrKey(KeyDoppeltePosition);
        YGetActiveErrorHandler()->ReportError(error);
    }
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::RemoveFromFPositionsListe()
{
    Positionen* liste = GetFPositionsListe();
    if (!liste) return false;
    for (int i = 0; i < m_selected.GetSize(); ++i) {
        // The index is looked up afresh for each id, since every erase shifts the rows behind it.
        // Ids that are no longer in the list are skipped. Only the list shrinks; the position
        // records are not deleted.
        const int at = IndexOf(m_selected.GetAt(i));
        if (at >= 0) liste->erase(liste->begin() + at);
    }
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::Move(int by)
{
    Positionen* liste = GetFPositionsListe();
    if (!liste) return false;
    // True also covers the cases where nothing can move. False is kept for a list that cannot be
    // loaded.
    if (liste->size() < 2 || m_selected.IsEmpty()) return true;
    const int at = IndexOf(m_selected.GetAt(0));
    const int to = at + by;
    // Covers a selected id that is not in the list as well as both ends. With three positions,
    // moving row 2 down gives a target of 3 and row 0 up gives -1, and both leave the order alone.
    if (at < 0 || to < 0 || to >= static_cast<int>(liste->size())) return true;
    std::swap((*liste)[static_cast<std::size_t>(at)], (*liste)[static_cast<std::size_t>(to)]);
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::MoveUpInFPositionsListe() { return Move(-1); }
bool Y_Pac_Model_DorvFAuftragBearbeiten::MoveDownInFPositionsListe() { return Move(1); }

bool Y_Pac_Model_DorvFAuftragBearbeiten::IsKonstruktionsPosition(int row) const
{
    const Y_DorvFertigungsPosition* position = GetPosition(row);
    return position && position->IsKonstruktionsPosition();
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::ParseEntryLangtext(Y_LStringW& text) const
{
    std::string out;
    int breaks = 0;
    for (char c : text.str()) {
        if (c == '\t') c = ' ';
        // This replacement comes before the count below, so a "|" and a line break already in the
        // text both count as one line.
        if (c == '|') c = '\n';
        out.push_back(c);
        // Copying stops right after the seventh line break, which is itself kept; any text behind
        // it is dropped.
        if (c == '\n' && ++breaks == MaxLangtextLines) break;
    }
    text = Y_LStringW(out);
    return true;
}

// ---- opening a construction position ----

namespace {

constexpr const char* ServiceGetPosData = "$fert_get_posdata";
constexpr const char* ServiceProcessPosCmd = "process_dorv_pos_cmd";

// The parts of a construction that pass from the sales-document module to the construction
// program as they are.
constexpr const char* kModulParts[] = {"modulsektion", "modulname", "modulclass"};

bool IsText(const Y_ExchangeItemClass& item, const char* key)
{
    // Requires the value to exist and to be of string kind, so callers may afterwards read it with
    // GetStringValue without testing for null.
    const Y_ExchangeValue* v = item.GetItemValue(key);
    return v && v->HasKind(X_TypeKind::String);
}

// The reply names a construction: its module as texts, its data as class items, its evaluation
// basis as text and its attachments as a sequence. Anything else is no construction to open.
bool IsPosDataReply(const Y_ExchangeItemClass& reply)
{
    for (const char* key : kModulParts) {
        if (!IsText(reply, key)) return false;
    }
    return reply.GetItemClass("grunddaten") && reply.GetItemClass("technikdaten") && IsText(reply, "auswertebasis") &&
           reply.GetItemSequence("posextensionliste");
}

std::unique_ptr<Y_ExchangeItemClass> AuswertArtItem(const Y_LStringW& auswertebasis)
{
    // The evaluation basis arrives as an old string key, while the command needs it as a class
    // item. The conversion goes through Y_TechnikAuswertArt and serves both the position and its
    // attachments.
    Y_TechnikAuswertArt art;
    art.FromOldStringKey(auswertebasis);
    auto item = std::make_unique<Y_ExchangeItemClass>("technikauswertart");
    art.ToExchangeItem(item.get());
    return item;
}

// Moves the child of that name from one item to the other, at the end.
void MoveChild(Y_ExchangeItemClass& from, const char* key, Y_ExchangeItemClass& to)
{
    for (int i = 0; i < from.GetCount(); ++i) {
        if (from.GetItemByIdx(i)->HasName(key)) {
            // Detaching hands the child over without copying its subtree. The loop must end here,
            // because the indices have shifted; only the first child of that name moves, and a
            // missing one changes nothing.
            to.AddItem(from.DetachItemByIdx(i));
            return;
        }
    }
}

// One attachment of the command, or null when the element is no complete attachment.
std::unique_ptr<Y_ExchangeItemClass> Anbaute(Y_ExchangeItem& element)
{
    Y_ExchangeItemClass* source = element.GetExchangeItemClass();
    if (!source || !source->HasName("anbaute")) return nullptr;
    // All six texts are checked before anything is built or moved, so a rejected element keeps its
    // children and the reads below cannot meet a null value.
    for (const char* key : {"modulsektion", "modulname", "modulclass", "nummer", "kurzbezeichnung", "auswertebasis"}) {
        if (!IsText(*source, key)) return nullptr;
    }
    auto anbaute = std::make_unique<Y_ExchangeItemClass>("anbaute");
    anbaute->AddYidValue("id", Y_YidFactory::GetNewYid());
    anbaute->AddStringValue("nr", source->GetItemValue("nummer")->GetStringValue());
    anbaute->AddStringValue("kurzbez", source->GetItemValue("kurzbezeichnung")->GetStringValue());
    // The source element loses these three children. The evaluation basis is not among them, which
    // is why it can still be read on the next line.
    for (const char* key : kModulParts) MoveChild(*source, key, *anbaute);
    anbaute->AddItem(AuswertArtItem(source->GetItemValue("auswertebasis")->GetStringValue()));
    return anbaute;
}

}  // namespace

bool Y_Pac_Model_DorvFAuftragBearbeiten::ViewKonstruktionsPosition(int row)
{
    const Y_DorvFertigungsPosition* position = GetPosition(row);
    if (!position || !m_useCase) return false;
    Y_WaitIndicator wait(0);
    Y_ExchangeContainerInfo info(true);
    Y_DorvServiceCallProcessor processor(m_useCase->GetWorkSpace());

    Y_ExchangeItemClass request("service_data");
    // The service is asked with the id from GetLovPosId, not with the position's own id that the
    // lists and the selection use.
    request.AddValue("posid", position->GetLovPosId());
    if (!processor.ProcessYpmServiceCall(ServiceGetPosData, request, &info)) {
        YGetActiveErrorHandler()->ReportError(processor.m_Error);
        return false;
    }
    const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
    // The lines below dereference the evaluation basis and the attachment sequence without testing
    // them, so they depend on this check. A reply of another shape ends with false and no error
    // report from here.
    if (!reply || !IsPosDataReply(*reply)) return false;

    // Values of other modules travel only as data of the command: the document-entry module is
    // handed the tree, never a command line or a path made of them.
    Y_ExchangeItemClass command("service_data");
    command.AddBoolValue("access", false);
    // The command gets a newly created id, as does each attachment in Anbaute; the position's own
    // id is not passed on.
    command.AddYidValue("id", Y_YidFactory::GetNewYid());
    command.AddValue("belegnr", position->GetBelegNr());
    command.AddValue("belegart", position->GetBelegArt());
    command.AddValue("key_belegart", position->GetBelegArt());
    command.AddValue("nr", position->GetArtikelNr());
    command.AddValue("kurzbez", position->GetKurzBez());
    command.AddValue("positionsnr", position->GetPosNr());
    command.RemoveItem("grunddaten_kurzbez");
    command.AddStringValue("grunddaten_kurzbez", Y_LStringW());
    const Y_LStringW sprache = Y_YCSModulHelper::GetMandantenSprache();
    command.AddStringValue("gp_sprachcode", sprache);
    command.AddStringValue("sprachcode", sprache);
    // These subtrees leave the reply and become part of the command. The evaluation basis and the
    // attachments stay behind, since they have to be converted first.
    for (const char* key : {"modulsektion", "modulname", "modulclass", "grunddaten", "technikdaten"})
        MoveChild(*reply, key, command);
    command.AddItem(AuswertArtItem(reply->GetItemValue("auswertebasis")->GetStringValue()));
    Y_ExchangeItemSequence* anbauten = reply->GetItemSequence("posextensionliste");
    auto liste = std::make_unique<Y_ExchangeItemSequence>("anbauten");
    for (int i = 0; i < anbauten->GetCount(); ++i) {
        // An incomplete attachment is left out without stopping the rest: of three elements, one
        // of them lacking "nummer", two reach the command.
        if (std::unique_ptr<Y_ExchangeItemClass> anbaute = Anbaute(*anbauten->GetItemByIdx(i)))
            liste->AddItem(std::move(anbaute));
    }
    // The sequence is added even when it is empty, so the command has an "anbauten" item in every
    // case.
    command.AddItem(std::move(liste));

    if (!processor.ProcessExtUxeServiceCall(ServiceProcessPosCmd, command, &info)) {
        YGetActiveErrorHandler()->ReportError(processor.m_Error);
        return false;
    }
    processor.TakeReply();   // the acknowledgement is not needed
    return true;
}

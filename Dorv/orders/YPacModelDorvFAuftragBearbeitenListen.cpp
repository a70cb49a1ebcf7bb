// The order edit window's lists: the cells of the positions list and the contacts of the two
// addresses (their columns, and reaching one of them).
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YPacModelDorvFAuftragBearbeiten.h"

namespace {

using Position = Y_DorvFertigungsPosition;

// Kind value of a cell that shows a picture instead of its text.
constexpr int KindPicture = 256;

// Turns a null column into empty text, so the cell code never calls Get on a null value.
Y_LStringW Plain(const X_String& v) { return v.IsNull() ? Y_LStringW() : v.Get(); }

}  // namespace

// ---- positions list ----

const Y_DorvFertigungsPosition* Y_Pac_Model_DorvFAuftragBearbeiten::CellPosition(int row, Y_ViewContainer& v) const
{
    // The kind 0 goes in ahead of the cell's own values and only when the row has a position, so a
    // cell that returns false has added nothing to v.
    const Position* p = GetPosition(row);
    if (p) v.Add(0);
    return p;
}

// Shared body of the plain text cells: the getter comes in as a member pointer, and CellPosition
// has already added the kind when the text follows.
bool Y_Pac_Model_DorvFAuftragBearbeiten::TextCell(int row, Y_ViewContainer& v, const X_String& (Position::*get)() const) const
{
    const Position* p = CellPosition(row, v);
    if (!p) return false;
    v.Add(Plain((p->*get)()));
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_Anzahl(int row, Y_ViewContainer& v) const
{
    const Position* p = CellPosition(row, v);
    if (!p) return false;
    // A null count is shown as 0.
    v.Add(p->GetStueck().IsNull() ? 0 : p->GetStueck().Get());
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_ArtikelNr(int row, Y_ViewContainer& v) const
{
    // CellPosition is not used here because it would add kind 0 at once, while this cell learns
    // its kind only after looking for a picture.
    const Position* p = GetPosition(row);
    if (!p) return false;
    if (const Y_PictureRef picture = p->GetPicture()) {
        v.Add(KindPicture);
        v.Add(picture);
        v.Add(p->GetYid().Get());
        return true;
    }
    v.Add(0);
    v.Add(Plain(p->GetArtikelNr()));
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_Beschreibung(int row, Y_ViewContainer& v) const
{
    const Position* p = CellPosition(row, v);
    if (!p) return false;
    Y_LStringW text = Plain(p->GetLangText());
    // Works on a local copy, so the long text held by the position stays as it is.
    ParseEntryLangtext(text);
    v.Add(text);
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_FAuftragNr(int row, Y_ViewContainer& v) const
{
    const Position* p = CellPosition(row, v);
    if (!p) return false;
    // The id stands between the kind and the text, which makes three values where the plain text
    // cells have two.
    v.Add(p->GetYid().Get());
    v.Add(Plain(p->GetBelegNr()));
    return true;
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_Menge(int row, Y_ViewContainer& v) const
{
    return TextCell(row, v, &Position::GetMenge);
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_PositionLvNr(int row, Y_ViewContainer& v) const
{
    return TextCell(row, v, &Position::GetPosNrArch);
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_PositionNr(int row, Y_ViewContainer& v) const
{
    return TextCell(row, v, &Position::GetPosNr);
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_TechnikKey(int row, Y_ViewContainer& v) const
{
    return TextCell(row, v, &Position::GetTTechnikKey);
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::GetPosListe_Warengruppe(int row, Y_ViewContainer& v) const
{
    return TextCell(row, v, &Position::GetWarenGruppe);
}

// ---- contacts ----

void Y_Pac_Model_DorvFAuftragBearbeiten::GetITKontaktDisplayables(Y_ListViewColumnDefArray& columns) const
{
    columns.Add("ITKONTAKT_ART", 122, 0);
    columns.Add("ITKONTAKT_WERT", 260, 0);
    columns.Add("ITKONTAKT_BEZ", 260, 0);
}

bool Y_Pac_Model_DorvFAuftragBearbeiten::ConnectCurItKontakt(const Y_LStringW& key)
{
    if (!m_fAuftrag) return false;
    // The address for false is searched first, so a key found in both addresses reaches the
    // contact of that one.
    for (bool liefer : {false, true}) {
        Y_ListItemList rows;
        GetITKontaktListe(liefer, rows);
        for (int i = 0; i < rows.GetSize(); ++i) {
            const Y_ListItem* row = rows.GetAt(i);
            // Empty rows are skipped, and keys match without regard to case.
            if (!row || !key.EqualsNoCase(row->GetKey())) continue;
            // The last row of an address is its e-mail, the others are phones.
            Y_ItKontakt kontakt;
            // With three rows, i 0 and 1 are phones and i 2 is the e-mail; a single row counts as
            // the e-mail.
            kontakt.SetVerbindungsArt(i == rows.GetSize() - 1 ? KindEMail : KindPhone);
            kontakt.SetWert(row->GetText(1));
            kontakt.SetKommentar(row->GetText(2));
            const Y_Anschrift* anschrift = GetAnschrift(liefer);
            const Y_LStringW name = anschrift ? Plain(anschrift->GetVorname()) + " " + Plain(anschrift->GetName()) : Y_LStringW();
            // The first match decides: when Connect fails, its false is returned and no further
            // row is tried.
            return kontakt.Connect(name);
        }
    }
    return false;
}

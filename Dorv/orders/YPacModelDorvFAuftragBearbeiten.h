#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Dorv/DorvExport.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "YCS32U.h"

class Y_DorvFertigungsPosition;
class Y_DorvFertigungsPositionListe;
class Y_DorvFPlanungEinstellungen;
class Y_Pac_Basis;
class Y_Uc_DorvFAuftragBearbeiten;

// The model of the order edit window. It works on a working copy of the order, so that nothing
// reaches the stored order before a save, and holds the order's positions (loaded on first use)
// with the positions the planner selected. Its commands forward to the use case that owns it.
class DORV_EXPORT Y_Pac_Model_DorvFAuftragBearbeiten : public Y_Model_Basis {
    Y_DECLARE_CLASSNAME(Y_Pac_Model_DorvFAuftragBearbeiten)
public:
    static constexpr const char* MsgRefresh = "REFRESH_FAUFTRAG";
    static constexpr const char* KeyDoppeltePosition = "DORV_DOPPELTE_POSITIONSSELECTION";
    static constexpr const char* KeyObjekteMarkiert = "OBJEKTE_MARKIERT";
    static constexpr const char* KeyKeineAuswahl = "KEINE_AUSWAHL";
    static constexpr int FixedColumnCount = 5;
    // Beyond this many rows a selection shows its progress.
    static constexpr int ProgressThreshold = 100;
    // A long text shows at most this many lines in a cell.
    static constexpr int MaxLangtextLines = 7;

    Y_Pac_Model_DorvFAuftragBearbeiten(Y_Pac_Basis* parent, Y_Uc_DorvFAuftragBearbeiten* useCase);
    // It owns the working copy and the lists: it cannot be copied.
    Y_Pac_Model_DorvFAuftragBearbeiten(const Y_Pac_Model_DorvFAuftragBearbeiten&) = delete;
    Y_Pac_Model_DorvFAuftragBearbeiten& operator=(const Y_Pac_Model_DorvFAuftragBearbeiten&) = delete;
    ~Y_Pac_Model_DorvFAuftragBearbeiten() override;

    Y_Uc_DorvFAuftragBearbeiten* GetFAuftragUseCase() const { return m_useCase; }

    // ---- life cycle ----
    // A working copy of the order replaces the previous one; the positions are loaded again.
    bool BearbeiteFAuftrag(const Y_DorvFertigungsAuftrag* fAuftrag);
    bool ReloadData();
    bool RefreshData();
    // Hands the working copy to the use case; the positions list's order becomes the positions'
    // ranks (from the planning tab: one entry per split chain, in the grid's order).
    bool SpeichereFAuftrag();
    bool SpeichereFPlanungAuftrag();
    bool SetLockOnSaveFAuftrag();
    bool ResetLockOnSaveFAuftrag();
    bool IsFAuftragFertig() const;
    // The working copy; null before an order was opened.
    const Y_DorvFertigungsAuftrag* GetFAuftrag() const { return m_fAuftrag.get(); }

    // ---- planning tab (YPacModelDorvFAuftragBearbeitenFPlanung.cpp) ----
    // The grid has a row per position or per part of a split position, five fixed columns, a
    // column per planning column of the settings and a closing sum row. Row indices count from 0;
    // the sum row's index is the number of rows.
    static constexpr int MinimumPictureHeight = 60;
    // Fetches the planning columns; false when their settings use case is not registered.
    bool InitFPlanung();
    // Rebuilds rows, cells and totals (from the stored rows when the order has a plan, otherwise
    // a row per position), then marks the overloads. False when the positions cannot be loaded.
    bool FillFPlanungHelperListe();
    // Adds a row per position id, before the row at the index (which advances, so several ids keep
    // their order); -1 or an index past the rows appends. A position already in the order is
    // reported once and skipped; false at the first id that cannot be loaded (rows before stay).
    bool AddToFPlanungListe(const Y_Yid_Array& ids, int& insertIndex, Y_Yid_Array& newRowIds);
    bool GettFAuftragFPlanungDisplayables(Y_ListViewColumnDefArray& columns);
    bool GetFAuftragFPlanungListe(Y_ListItemList& list) const;
    // The row's count; 0 for an index that is no row.
    int GetAnzahlFPlanungItem(int const& row) const;
    int GetAnzahlFPlanungRows() const { return m_fPlanungRows ? m_fPlanungRows->Anzahl() : 0; }
    // The rows; null before the grid was built.
    const Y_DorvFPlanungHelperRowListe* GetFPlanungRows() const { return m_fPlanungRows.get(); }
    // Whether the row is a part of a split chain whose partner is in the grid.
    bool IsFPlanungRowSplit(int row) const;
    // The planning columns; null without planning settings.
    const Y_DorvFPlanungListe* GetFPlanungSpalten() const;
    // The total of planning column c; 0 for a column that has none.
    int GetFPlanungSumme(int c) const;
    // Whether the total of planning column c is above its maximum FA quantity (when it has one).
    bool HasFPlanungFAKonflikt(int c) const;
    bool FAuftragWithFPlanungListe() const;
    bool ResetFAuftragFPlanungListe() const;
    // The row pictures: construction position, other position and sum row, split row, split-off row.
    std::unique_ptr<Y_PictureList> CreateFPlanungPictureList();
    bool RegisterGridPicture(const Y_LStringW& name, const Y_PictureRef& picture);
    int GetMinimumPictureHeigth() const { return MinimumPictureHeight; }

    // Sets the TE and HI marks of every cell.
    bool PlaneFPlanungListe();
    // The colour of a cell (grid column, fixed columns included): the sum row grey, then HI, TE,
    // FA, else the background. False for a row below 0 or a fixed column (colour untouched).
    bool GetFPlanungItemColor(int const& row, int const& column, Y_ColorValue& colour);
    // Sets the background colour once; later calls keep the first.
    bool SetFPlanungBackColor(Y_ColorValue colour);
    // Splits count pieces off the row into a new row right after it, linked into the row's split
    // chain. False (nothing changed) for an index that is no row or a count outside 1 to the
    // row's count minus 1.
    bool SplitItemInFPlanungListe(int const& row, int const& count);
    // Removes the rows; a part of a split chain gives its pieces to its neighbour in the chain, an
    // unsplit row takes its position out of the order. nextId: the row now at the first place.
    bool RemoveFromFPlanungListe(Y_Int32_Array& rows, Y_ID& nextId);
    // Moves the rows by one place as a block; at the grid's edge nothing moves.
    bool MoveUpInFPlanungListe(Y_Int32_Array& rows);
    bool MoveDownInFPlanungListe(Y_Int32_Array& rows);
    bool CopyFPlanungToClipboard(Y_Int32_Array& rows);
    int GetAnzahlClipboardEntry() const { return static_cast<int>(m_fPlanungClipboard.size()); }
    // Moves the remembered rows (or the given ones) before the target row; -1 or a target past the
    // rows appends. The target follows its row.
    bool PasteFPlanungClipboard(int& target, Y_Int32_Array& rows);

    // ---- header and dates ----
    Y_LStringW GetFAuftragNr() const { return Text(&Y_DorvFertigungsAuftrag::GetFAuftragNr); }
    Y_LStringW GetBezeichnung() const { return Text(&Y_DorvFertigungsAuftrag::GetBezeichnung); }
    void SetBezeichnung(const Y_LStringW& v) { Set(&Y_DorvFertigungsAuftrag::SetBezeichnung, v); }
    Y_Date GetFertigungsBeginn() const { return Date(&Y_DorvFertigungsAuftrag::GetFertigungsBeginn); }
    void SetFertigungsBeginn(const Y_Date& v) { Set(&Y_DorvFertigungsAuftrag::SetFertigungsBeginn, v); }
    Y_LStringW GetFertigungsText() const { return Text(&Y_DorvFertigungsAuftrag::GetFertigungsText); }
    void SetFertigungsText(const Y_LStringW& v) { Set(&Y_DorvFertigungsAuftrag::SetFertigungsText, v); }
    Y_Date GetLieferDatum() const { return Date(&Y_DorvFertigungsAuftrag::GetLieferDatum); }
    void SetLieferDatum(const Y_Date& v) { Set(&Y_DorvFertigungsAuftrag::SetLieferDatum, v); }
    bool IsLieferDatumNull() const { return !m_fAuftrag || m_fAuftrag->IsLieferDatumNull(); }
    void SetLieferDatumNull() { if (m_fAuftrag) m_fAuftrag->SetLieferDatumNull(); }
    Y_LStringW GetLieferText() const { return Text(&Y_DorvFertigungsAuftrag::GetLieferText); }
    void SetLieferText(const Y_LStringW& v) { Set(&Y_DorvFertigungsAuftrag::SetLieferText, v); }
    Y_Date GetGlasLieferDatum() const { return Date(&Y_DorvFertigungsAuftrag::GetGlasLieferDatum); }
    void SetGlasLieferDatum(const Y_Date& v) { Set(&Y_DorvFertigungsAuftrag::SetGlasLieferDatum, v); }
    bool IsGlasLieferDatumNull() const { return !m_fAuftrag || m_fAuftrag->IsGlasLieferDatumNull(); }
    void SetGlasLieferDatumNull() { if (m_fAuftrag) m_fAuftrag->SetGlasLieferDatumNull(); }
    Y_LStringW GetGlasLieferText() const { return Text(&Y_DorvFertigungsAuftrag::GetGlasLieferText); }
    void SetGlasLieferText(const Y_LStringW& v) { Set(&Y_DorvFertigungsAuftrag::SetGlasLieferText, v); }
    Y_Date GetRolladenLieferDatum() const { return Date(&Y_DorvFertigungsAuftrag::GetRolladenLieferDatum); }
    void SetRolladenLieferDatum(const Y_Date& v) { Set(&Y_DorvFertigungsAuftrag::SetRolladenLieferDatum, v); }
    bool IsRolladenLieferDatumNull() const { return !m_fAuftrag || m_fAuftrag->IsRolladenLieferDatumNull(); }
    void SetRolladenLieferDatumNull() { if (m_fAuftrag) m_fAuftrag->SetRolladenLieferDatumNull(); }
    Y_LStringW GetRolladenLieferText() const { return Text(&Y_DorvFertigungsAuftrag::GetRolladenLieferText); }
    void SetRolladenLieferText(const Y_LStringW& v) { Set(&Y_DorvFertigungsAuftrag::SetRolladenLieferText, v); }
    Y_Date GetMontageBeginn() const { return Date(&Y_DorvFertigungsAuftrag::GetMontageBeginn); }
    void SetMontageBeginn(const Y_Date& v) { Set(&Y_DorvFertigungsAuftrag::SetMontageBeginn, v); }
    bool IsMontageBeginnNull() const { return !m_fAuftrag || m_fAuftrag->IsMontageBeginnNull(); }
    void SetMontageBeginnNull() { if (m_fAuftrag) m_fAuftrag->SetMontageBeginnNull(); }
    Y_LStringW GetMontageText() const { return Text(&Y_DorvFertigungsAuftrag::GetMontageText); }
    void SetMontageText(const Y_LStringW& v) { Set(&Y_DorvFertigungsAuftrag::SetMontageText, v); }
    Y_LStringW GetBelegGPIdentNr() const { return Text(&Y_DorvFertigungsAuftrag::GetBelegGPIdentNr); }

    // ---- the document address (Beleg) and the delivery address (Liefer) ----
    // The address record of the working copy; null before an order was opened.
    Y_Anschrift* GetAnschriftForChange(bool liefer);
    const Y_Anschrift* GetAnschrift(bool liefer) const;
    Y_LStringW GetBelegLand() const { return m_fAuftrag ? m_fAuftrag->GetBelegLand() : Y_LStringW(); }
    Y_LStringW GetLieferLand() const { return m_fAuftrag ? m_fAuftrag->GetLieferLand() : Y_LStringW(); }
    // The id of the address's country; Y_ID(0) without one.
    Y_ID GetIdBelegLand() const;
    Y_ID GetIdLieferLand() const;
    void SetIdBelegLand(const Y_ID& id) { if (m_fAuftrag) m_fAuftrag->SetIdBelegLand(id); }
    void SetIdLieferLand(const Y_ID& id) { if (m_fAuftrag) m_fAuftrag->SetIdLieferLand(id); }

    // The three contact rows of the address: data keys "BelegTelefon1", "BelegTelefon2",
    // "BelegEMail" (resp. "Liefer..."), columns kind, value, text. True.
    bool GetBelegITKontaktListe(Y_ListItemList& list) const { return GetITKontaktListe(false, list); }
    bool GetLieferITKontaktListe(Y_ListItemList& list) const { return GetITKontaktListe(true, list); }
    // The value and text of a contact row by its data key; false for a key no row has.
    bool SetITKontakt(const Y_LStringW& dataKey, const Y_LStringW& wert, const Y_LStringW& text);
    // ---- (YPacModelDorvFAuftragBearbeitenListen.cpp) ----
    static constexpr const char* KindPhone = "ITVERBART_PHONE";
    static constexpr const char* KindEMail = "ITVERBART_EMAIL";
    // The columns of the contact rows: kind, value, text.
    void GetITKontaktDisplayables(Y_ListViewColumnDefArray& columns) const;
    // Reaches the contact of the row with the data key (a call or a mail, shown under the first
    // name and name of the row's address); false for a key no row has, or a contact that cannot be
    // reached.
    bool ConnectCurItKontakt(const Y_LStringW& key);
    const Y_LStringW& GetCurITKontaktNummer() const { return m_curITKontaktNummer; }
    void SetCurITKontaktNummer(const Y_LStringW& v) { m_curITKontaktNummer = v; }
    const Y_LStringW& GetCurITKontaktBezeichnung() const { return m_curITKontaktBezeichnung; }
    void SetCurITKontaktBezeichnung(const Y_LStringW& v) { m_curITKontaktBezeichnung = v; }
    // A first row for no choice (the no-entry id), then the countries.
    bool GetLandListe(Y_ListItemList& list) const;

    // The address onto the clipboard, and back. Taking one over changes the address only when the
    // clipboard holds a complete address.
    bool CopyBelegAnschriftToClipboard() { return CopyAnschriftToClipboard(false); }
    bool CopyLieferAnschriftToClipboard() { return CopyAnschriftToClipboard(true); }
    bool CopyBelegAnschriftFromClipboard() { return CopyAnschriftFromClipboard(false); }
    bool CopyLieferAnschriftFromClipboard() { return CopyAnschriftFromClipboard(true); }

    // ---- positions tab ----
    int GetCountPositionsListe() const;
    // The selection becomes the positions at these row indices. An index with no position: no
    // change, false.
    bool SetSelectedPosition(const std::vector<int>& rows);
    int GetAnzahlSelected() const { return m_selected.GetSize(); }
    const Y_Yid_Array& GetSelectedPositions() const { return m_selected; }
    Y_LStringW GetRowCountForStatusBar() const;
    // Appends the positions (a duplicate is reported once and skipped); false at the first id the
    // use case cannot load (the ones before stay).
    bool AddToFPositionsListe(const Y_Yid_Array& ids);
    bool RemoveFromFPositionsListe();
    // Moves the first selected position by one; without a selection nothing moves.
    bool MoveUpInFPositionsListe();
    bool MoveDownInFPositionsListe();
    bool IsKonstruktionsPosition(int row) const;
    // The position at the row; null when there is none.
    const Y_DorvFertigungsPosition* GetPosition(int row) const;
    // A long text made fit for a cell: tabs as blanks, "|" as line breaks, at most seven lines.
    bool ParseEntryLangtext(Y_LStringW& text) const;

    // Opens the construction position of the row in the construction program: its construction
    // data from the sales-document module become the command of the document-entry module.
    bool ViewKonstruktionsPosition(int row);

    // ---- cells of the positions list (YPacModelDorvFAuftragBearbeitenListen.cpp): a kind value,
    // then the cell's content; false for a row with no position ----
    bool GetPosListe_Anzahl(int row, Y_ViewContainer& v) const;
    // With a picture: kind 256, the picture and the position's id; else the article number.
    bool GetPosListe_ArtikelNr(int row, Y_ViewContainer& v) const;
    bool GetPosListe_Beschreibung(int row, Y_ViewContainer& v) const;
    // The position's id and its document number.
    bool GetPosListe_FAuftragNr(int row, Y_ViewContainer& v) const;
    bool GetPosListe_Menge(int row, Y_ViewContainer& v) const;
    bool GetPosListe_PositionLvNr(int row, Y_ViewContainer& v) const;
    bool GetPosListe_PositionNr(int row, Y_ViewContainer& v) const;
    bool GetPosListe_TechnikKey(int row, Y_ViewContainer& v) const;
    bool GetPosListe_Warengruppe(int row, Y_ViewContainer& v) const;

protected:
    using Positionen = std::vector<Y_DorvFertigungsPosition*>;
    // The positions list, loaded on first use; null when it cannot be loaded.
    Positionen* GetFPositionsListe();
    const Positionen* GetFPositionsListe() const;
    Y_DorvFertigungsPosition* GetFPositionByKid(const Y_ID& id);

    // ---- planning units ----
    bool FillRowPlanungsEinheiten(Y_DorvFPlanungHelper_Row& row, bool addToTotals);
    bool SetPlanungsEinheiten(const Y_DorvFPlanung& definition, const Y_DorvFertigungsPosition& position,
                              int const& count, Y_DorvFPlanungHelper_Col& cell, int const& column, bool addToTotals);
    // The units one piece of the position brings in the planning unit.
    static int GetPlanungsEinheiten(const Y_DorvFertigungsPosition& position, int const& unit,
                                    const Y_String_Array& tokens);
    // The entries of a feature list text ("|A#2|B#1|" or "|A|B|") that the tokens match, or all.
    static int GetAnzahlFromMerkmalInfo(const Y_LStringW& text, const Y_String_Array& tokens);

private:
    template <class Getter>
    Y_LStringW Text(Getter getter) const { return m_fAuftrag ? (m_fAuftrag.get()->*getter)() : Y_LStringW(); }
    template <class Getter>
    Y_Date Date(Getter getter) const { return m_fAuftrag ? (m_fAuftrag.get()->*getter)() : Y_Date(); }
    template <class Setter, class Value>
    void Set(Setter setter, const Value& v) { if (m_fAuftrag) (m_fAuftrag.get()->*setter)(v); }
    bool GetITKontaktListe(bool liefer, Y_ListItemList& list) const;
    // The position of a cell's row, with the plain kind value added; null (nothing added) for none.
    const Y_DorvFertigungsPosition* CellPosition(int row, Y_ViewContainer& v) const;
    bool TextCell(int row, Y_ViewContainer& v, const X_String& (Y_DorvFertigungsPosition::*get)() const) const;
    bool CopyAnschriftToClipboard(bool liefer);
    bool CopyAnschriftFromClipboard(bool liefer);
    // The row of the position with the own id; -1 when it is not in the list.
    int IndexOf(const Y_ID& id) const;
    bool Move(int by);

    int m_fixedColumnCount = FixedColumnCount;
    Y_Uc_DorvFAuftragBearbeiten* m_useCase = nullptr;                 // the owner; not owned
    std::unique_ptr<Y_DorvFertigungsAuftrag> m_fAuftrag;              // the working copy
    Y_Yid_Array m_selected;                                           // own ids of selected positions
    // The order's positions (the workspace's records, in the planner's order), loaded on first use.
    mutable Positionen m_positionen;
    mutable bool m_positionenLoaded = false;
    std::unique_ptr<Y_DorvFPlanungHelperRowListe> m_fPlanungRows;     // the planning grid's rows
    Y_DorvFPlanungEinstellungen* m_fPlanungEinstellungen = nullptr;   // not owned
    // Appends the positions of the ids to the positions list, handing each new one to added; a
    // duplicate is reported once and skipped; false at the first id the use case cannot load.
    bool AddFPositionen(const Y_Yid_Array& ids, const std::function<void(Y_DorvFertigungsPosition*)>& added);
    // ---- planning grid ----
    Y_DorvFPlanungHelper_Row* FPlanungRow(int row) const;
    // The chain partners of a row, when they are in the grid; a link to a row that is not there
    // counts as none.
    Y_DorvFPlanungHelper_Row* SplitParentInGrid(const Y_DorvFPlanungHelper_Row& row) const;
    Y_DorvFPlanungHelper_Row* SplitChildInGrid(const Y_DorvFPlanungHelper_Row& row) const;
    // The valid row indices, ascending and each once.
    Y_Int32_Array ValidFPlanungRows(const Y_Int32_Array& rows) const;
    // Takes the rows out of the grid, in their order.
    std::vector<std::unique_ptr<Y_DorvFPlanungHelper_Row>> ExtractFPlanungRows(const Y_Int32_Array& rows);
    void InsertFPlanungRows(int at, std::vector<std::unique_ptr<Y_DorvFPlanungHelper_Row>> rows);
    std::vector<int> m_fPlanungSummen;                                // per planning column
    Y_Int32_Array m_fPlanungClipboard;                                // row indices
    std::unique_ptr<Y_ColorValue> m_fPlanungBackColor;
    std::unique_ptr<Y_ColorValue> m_fPlanungSumColor;
    Y_PictureRegistry m_pictureRegistry;
    Y_LStringW m_curITKontaktNummer;
    Y_LStringW m_curITKontaktBezeichnung;
};

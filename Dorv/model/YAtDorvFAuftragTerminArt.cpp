/*
 * Builds the table of date kinds, tells week kinds from the others and lists the display texts a
 * document selection offers. The constructor sets the table order, and GetTerminArtenForBelege
 * walks keys and texts in step along it.
 */
#include "Dorv/model/YAtDorvFAuftragTerminArt.h"

DORV_DEFINE_ENUM_TABLE(Y_AtDorvFAuftragTerminArtData)

Y_AtDorvFAuftragTerminArtData::Y_AtDorvFAuftragTerminArtData()
{
    // Only keys are passed, without a number for each, so an entry is identified by its key alone.
    InitEnumData(std::vector<Y_LStringW>{
        Y_AtDorvFAuftragTerminArt::KeyOhneDatum,
        Y_AtDorvFAuftragTerminArt::KeyErfassungsDatum,
        Y_AtDorvFAuftragTerminArt::KeyStatusDatum,
        Y_AtDorvFAuftragTerminArt::KeyDruckDatum,
        Y_AtDorvFAuftragTerminArt::KeyLieferDatum,
        Y_AtDorvFAuftragTerminArt::KeyLieferWoche,
        Y_AtDorvFAuftragTerminArt::KeyGlasLieferDatum,
        Y_AtDorvFAuftragTerminArt::KeyGlasLieferWoche,
        Y_AtDorvFAuftragTerminArt::KeyRolladenLieferDatum,
        Y_AtDorvFAuftragTerminArt::KeyRolladenLieferWoche,
        Y_AtDorvFAuftragTerminArt::KeyFertigungsBeginn,
        Y_AtDorvFAuftragTerminArt::KeyFertigungsWoche,
        Y_AtDorvFAuftragTerminArt::KeyMontageBeginn,
        Y_AtDorvFAuftragTerminArt::KeyMontageWoche,
    });
}

Y_EnumData* Y_AtDorvFAuftragTerminArt::GetEnumData() const { return s_table.Get(); }

bool Y_AtDorvFAuftragTerminArt::IstOhneDatum() const { return IsKey(Get(), KeyOhneDatum); }

bool Y_AtDorvFAuftragTerminArt::IstTerminArtWoche() const
{
    // A new week kind has to be added here as well as to the table, otherwise it counts as a day.
    for (const char* week : {KeyLieferWoche, KeyGlasLieferWoche, KeyRolladenLieferWoche, KeyFertigungsWoche, KeyMontageWoche})
        if (IsKey(Get(), week)) return true;
    return false;
}

bool Y_AtDorvFAuftragTerminArt::GetTerminArtenForBelege(Y_String_Array& texts) const
{
    Y_String_Array keys, display;
    // Both fetches come before the first Add, so a failure leaves texts unchanged.
    if (!GetEnumValues(keys) || !GetTEnumValues(display)) return false;
    for (int i = 0; i < keys.GetSize(); ++i) {
        const Y_LStringW key = keys.GetAt(i);
        if (IsKey(key, KeyErfassungsDatum) || IsKey(key, KeyStatusDatum) || IsKey(key, KeyDruckDatum)) continue;
        // Index i must mean the same entry in both arrays: 0 is kept, 1 to 3 are skipped, and 4
        // (KeyLieferDatum) becomes the second text added.
        texts.Add(display.GetAt(i));
    }
    return true;
}

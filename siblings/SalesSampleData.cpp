// The sample documents of the sales-document stand-in: orders and a works order of a window and
// door maker, as the demo and the tests take them into production.
#include "siblings/SalesDocumentStandIn.h"

namespace {

// AddBeleg takes the head and the positions as separate arguments, so the two travel as a pair
// until then.
struct Sample {
    Ypm_Beleg beleg;
    std::vector<Ypm_Position> positionen;
};

// An empty remark is set like a filled one; callers without a remark pass "".
Y_Termin Termin(int y, int m, int d, const char* bemerkung)
{
    Y_Termin t{Y_Date(y, m, d)};
    t.SetBemerkung(bemerkung);
    return t;
}

// Fills a position of type "konstruktion" and derives its quantity text, internal number and
// technical key from the arguments. In the samples bauNummern holds one entry for each piece, so a
// changed stueck needs a changed list: 2 pieces go with "1001-01-1" and "1001-01-2".
Ypm_Position Konstruktion(const char* posNr, const char* arch, int stueck, const char* nummer, const char* kurz,
                          const char* text, const char* technikKey, int breite, int hoehe,
                          std::vector<Y_LStringW> bauNummern)
{
    Ypm_Position p;
    p.posNummer = posNr;
    p.posNrArchitekt = arch;
    p.posType = "konstruktion";
    p.stueck = stueck;
    // A stueck of 2 gives "2 Stk".
    p.menge = Y_LStringW::FromInt(stueck) + " Stk";
    p.nummer = nummer;
    // The prefix has to be a Y_LStringW first, because two C strings cannot be added. "HT-AL-1100"
    // becomes "I-HT-AL-1100".
    p.nummerIntern = Y_LStringW("I-") + nummer;
    p.kurzBez = kurz;
    p.text = text;
    p.sortKz = "K";
    p.warenGruppe = "WG_ELEMENTE";
    p.technikKey = technikKey;
    // Joins key and size: "veltoro|TUER|ALUMINIUM" with 1100 and 2180 gives
    // "veltoro|TUER|ALUMINIUM|1100x2180".
    p.tTecKey = Y_LStringW(technikKey) + "|" + Y_LStringW::FromInt(breite) + "x" + Y_LStringW::FromInt(hoehe);
    p.breite = breite;
    p.hoehe = hoehe;
    p.bauNummern = std::move(bauNummern);
    return p;
}

// Fills a position of type "artikel". The quantity is passed as text because its unit is not
// fixed: "3 m" in one sample, "4 Stk" in another. Technical key, width, height and construction
// numbers keep the defaults of Ypm_Position.
Ypm_Position Artikel(const char* posNr, const char* arch, int stueck, const char* menge, const char* nummer,
                     const char* kurz, const char* text)
{
    Ypm_Position p;
    p.posNummer = posNr;
    p.posNrArchitekt = arch;
    p.posType = "artikel";
    p.stueck = stueck;
    p.menge = menge;
    p.nummer = nummer;
    p.nummerIntern = Y_LStringW("I-") + nummer;
    p.kurzBez = kurz;
    p.text = text;
    p.sortKz = "A";
    p.warenGruppe = "WG_ZUBEHOER";
    return p;
}

Ypm_Anschrift Anschrift(const char* anrede, const char* vorname, const char* name, const char* strasse, const char* plz,
                        const char* ort, const char* telefon, const char* email)
{
    // The values are matched by position, so their order must follow Ypm_Anschrift; the fixed "DE"
    // belongs between ort and telefon.
    return Ypm_Anschrift{anrede, vorname, name, strasse, plz, ort, "DE", telefon, email};
}

// Builds the documents anew on each call, so a caller may change its copy. No two share a number,
// which LoadSampleData relies on to tell them apart.
std::vector<Sample> Samples()
{
    // Sized before the references below are taken: growing the vector later would leave them
    // dangling. A further document needs a larger size here.
    std::vector<Sample> samples(4);

    Ypm_Beleg& a = samples[0].beleg;
    a.belegNr = "A-2024-1001";
    a.belegArt = "VKBELEGART_20_AUFTRAG";
    a.vorgangNr = "V-2024-0415";
    a.urBelegNr = "AN-2024-0388";
    a.bezeichnung = "Neubau Einfamilienhaus Weiß";
    a.gpNummer = "K-10023";
    a.anschrift = Anschrift("Herr", "Jürgen", "Weiß", "Schloßstraße 12", "80331", "München", "+49 89 1234567",
                            "j.weiss@example.de");
    // Set only where delivery goes to another place than the customer's address; samples[1] and
    // samples[2] leave it at its default.
    a.lieferAnschrift = Anschrift("", "", "Baustelle Weiß", "Am Mühlbach 3", "85748", "Garching", "+49 171 2233445", "");
    // The dates have to stay in a workable order: glass on 20 February, production from the 24th,
    // shutters on 7 March, delivery on the 14th, mounting on the 17th. The remark's KW 11 is the
    // ISO week from 10 to 16 March 2025, so it moves with the date.
    a.termine.SetLieferTermin(Termin(2025, 3, 14, "KW 11, vormittags"));
    a.termine.SetGlasLieferTermin(Termin(2025, 2, 20, "Isolierglas vom Glaswerk"));
    a.termine.SetRolladenLieferTermin(Termin(2025, 3, 7, "Vorbaurollladen"));
    a.termine.SetFertigungsBeginn(Termin(2025, 2, 24, "Profile auf Lager"));
    a.termine.SetMontageTermin(Termin(2025, 3, 17, "Montagetrupp 2"));
    a.tour = "Tour Süd 1";
    // A construction number is made of the document's last digits, the position and the piece:
    // "1001-01-2" is the second piece of position 1 in A-2024-1001. The article at the end has
    // none.
    samples[0].positionen = {
        Konstruktion("1", "EG-01", 2, "FE-KU-1F-1230", "Kunststofffenster 1-flügelig", "Dreh-Kipp, Uw 0,9, weiß",
                     "veltoro|FENSTER|KUNSTSTOFF", 1230, 1480, {"1001-01-1", "1001-01-2"}),
        Konstruktion("2", "EG-02", 1, "FE-KU-2F-1800", "Kunststofffenster 2-flügelig", "Stulp, Uw 0,9, weiß",
                     "veltoro|FENSTER|KUNSTSTOFF", 1800, 1480, {"1001-02-1"}),
        Konstruktion("3", "EG-HT", 1, "HT-AL-1100", "Haustür Aluminium", "Füllung Modell Köln, RAL 7016",
                     "veltoro|TUER|ALUMINIUM", 1100, 2180, {"1001-03-1"}),
        Artikel("4", "EG-ZB", 3, "3 m", "ZB-FBK-150", "Fensterbank Alu 150 mm", "Außenfensterbank, eloxiert"),
    };

    Ypm_Beleg& b = samples[1].beleg;
    b.belegNr = "A-2024-1002";
    b.belegArt = "VKBELEGART_20_AUFTRAG";
    b.vorgangNr = "V-2024-0421";
    b.urBelegNr = "AN-2024-0397";
    b.bezeichnung = "Fenstertausch Schneider";
    b.gpNummer = "K-10057";
    b.anschrift = Anschrift("Familie", "Anna und Jörg", "Schneider", "Domstraße 5", "50668", "Köln", "+49 221 987654",
                            "schneider@example.de");
    b.termine.SetLieferTermin(Termin(2025, 4, 4, "nach Absprache"));
    b.termine.SetFertigungsBeginn(Termin(2025, 3, 24, ""));
    b.termine.SetMontageTermin(Termin(2025, 4, 7, ""));
    b.tour = "Tour West 2";
    samples[1].positionen = {
        Konstruktion("1", "WZ-01", 2, "FE-KU-1F-1000", "Kunststofffenster 1-flügelig", "Dreh-Kipp, Schallschutz",
                     "veltoro|FENSTER|KUNSTSTOFF", 1000, 1250, {"1002-01-1", "1002-01-2"}),
        Konstruktion("2", "WZ-02", 2, "RL-VB-1000", "Vorbaurollladen", "Aluminium-Panzer, Gurtantrieb",
                     "veltomirl|ROLLLADEN|VORBAU", 1000, 1400, {"1002-02-1", "1002-02-2"}),
    };

    Ypm_Beleg& c = samples[2].beleg;
    c.belegNr = "BA-2024-0007";
    c.belegArt = "VKBELEGART_30_BETRIEBSAUFTRAG";
    c.vorgangNr = "V-2024-0430";
    // This document names itself here, while the other three refer to a number starting with
    // "AN-".
    c.urBelegNr = "BA-2024-0007";
    c.bezeichnung = "Musterelemente Ausstellung";
    c.gpNummer = "INTERN";
    c.anschrift = Anschrift("", "", "Fensterbau Brandt GmbH", "Industriestraße 7", "01109", "Dresden", "+49 351 445566",
                            "werkstatt@example.de");
    c.termine.SetFertigungsBeginn(Termin(2025, 2, 3, "Lückenfüller"));
    c.termine.SetLieferTermin(Termin(2025, 2, 14, "Messe"));
    c.tour = "Selbstabholung";
    samples[2].positionen = {
        Konstruktion("1", "M-01", 1, "FE-HO-1F-900", "Holzfenster 1-flügelig", "Kiefer, lasiert",
                     "veltoro3d|FENSTER|HOLZ", 900, 1200, {"0007-01-1"}),
        Konstruktion("2", "M-02", 1, "FE-HO-2F-1400", "Holzfenster 2-flügelig", "Eiche, geölt",
                     "veltoro3d|FENSTER|HOLZ", 1400, 1300, {"0007-02-1"}),
    };

    Ypm_Beleg& d = samples[3].beleg;
    d.belegNr = "A-2024-1003";
    d.belegArt = "VKBELEGART_20_AUFTRAG";
    d.vorgangNr = "V-2024-0436";
    d.urBelegNr = "AN-2024-0402";
    d.bezeichnung = "Sanierung Zollhaus, Bauteil 'Nord'";
    d.gpNummer = "K-10102";
    d.anschrift = Anschrift("Firma", "", "Hoffmann & Söhne Bau KG", "Karl-Liebknecht-Straße 88", "04275", "Leipzig",
                            "+49 341 303030", "bau@example.de");
    d.lieferAnschrift = Anschrift("", "", "Altes Zollhaus", "Zollhausgasse 1", "04109", "Leipzig", "", "");
    d.termine.SetLieferTermin(Termin(2025, 5, 9, ""));
    d.termine.SetGlasLieferTermin(Termin(2025, 4, 25, "Sonderglas"));
    d.termine.SetFertigungsBeginn(Termin(2025, 4, 28, ""));
    d.termine.SetMontageTermin(Termin(2025, 5, 12, "Denkmalschutz beachten"));
    d.tour = "Tour Ost 1";
    samples[3].positionen = {
        Konstruktion("1", "N-1.01", 4, "FE-HO-2F-1200", "Holzfenster 2-flügelig", "Denkmal-Sprossen, Eiche",
                     "veltoro|FENSTER|HOLZ", 1200, 1600, {"1003-01-1", "1003-01-2", "1003-01-3", "1003-01-4"}),
        Konstruktion("2", "N-1.02", 1, "HT-HO-1250", "Haustür Holz 2-flügelig", "Eiche, Oberlicht",
                     "veltoro|TUER|HOLZ", 1250, 2400, {"1003-02-1"}),
        Artikel("3", "N-ZB", 4, "4 Stk", "ZB-GRIFF-TITAN", "Fenstergriff Titan", "abschließbar"),
    };
    return samples;
}

}  // namespace

// Returns how many documents this call added. Repeating it is harmless: with all four stored it
// adds none and returns 0. A failing Init also returns 0, so the caller has to look at the error
// to tell the two apart.
int Y_SalesDocumentStandIn::LoadSampleData(Y_Error& error)
{
    // Has to come first, since the lookup and the insert below need the tables that Init creates.
    if (!Init(error)) return 0;
    int added = 0;
    // The temporary vector lives until the loop ends, so the references into it stay valid.
    for (Sample& s : Samples()) {
        // Number and type together identify a document. One that is already stored is left as it
        // is, even if its contents differ from the sample.
        if (FindBeleg(s.beleg.belegNr, s.beleg.belegArt)) continue;
        // Stops at the first failure and takes nothing back: if the third of four new documents
        // fails, the result is 2.
        if (!AddBeleg(s.beleg, s.positionen, error)) return added;
        ++added;
    }
    return added;
}

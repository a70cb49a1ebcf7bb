// Second process of the take-over crash test:
//   takeover_helper DB COUNT   brings the component up on DB, puts COUNT sales documents of 5
//                              positions into the sales-document stand-in when it has none, takes
//                              the named lock "aSaveFAuftrag", then takes the documents over again
//                              and again, printing "TOOK n" after each, until it is killed.
//   takeover_helper DB COUNT once   the same, each document once, and ends.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "HelperComponent.h"

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const int count = std::atoi(argv[2]);
    const bool once = argc > 3 && std::string(argv[3]) == "once";
    HelperComponent component;
    auto* edit = component.Open(argv[1], "helper") ? component.UseCase<Y_Uc_DorvBelegBearbeiten>() : nullptr;
    if (!edit) return 1;
    Y_SalesDocumentStandIn& sales = component.Sales();
    Y_Error error;

    std::vector<Ypm_Beleg> belege(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Ypm_Beleg& b = belege[static_cast<std::size_t>(i)];
        b.belegNr = Y_LStringW("K-") + Y_LStringW::FromInt(1000 + i);
        b.belegArt = Y_AtVKBelegArt::KeyAuftrag;
        b.bezeichnung = "Crash";
        b.gpNummer = "K-1";
        b.anschrift.name = "Kunde";
        std::vector<Ypm_Position> positionen(5);
        for (int p = 0; p < 5; ++p) {
            positionen[static_cast<std::size_t>(p)].posNummer = Y_LStringW::FromInt(p + 1);
            positionen[static_cast<std::size_t>(p)].posType = "DORV_POSTYPE_ARTIKEL";
            positionen[static_cast<std::size_t>(p)].stueck = p + 1;
            positionen[static_cast<std::size_t>(p)].nummer = "ART-1";
        }
        if (const auto stored = sales.FindBeleg(b.belegNr, b.belegArt)) b = *stored;
        else if (!sales.AddBeleg(b, positionen, error)) return 1;
    }
    Y_LockList save;
    save.AddTail(YGetLockFactory()->CreateLock(Y_LStringW("aSaveFAuftrag"), true));
    if (!YGetLockCtrl()->ApplyLockList(save)) return 1;
    for (int n = 1;; ++n) {
        const Ypm_Beleg& b = belege[static_cast<std::size_t>((n - 1) % count)];
        const auto item = sales.CreateBelegData(b, true);
        if (!edit->UebernehmeBelegFromYPM(item.get(), b.belegArt, b.belegNr)) return 1;
        std::printf("TOOK %d\n", n);
        std::fflush(stdout);
        // Every take-over is committed: the process ends without taking the component down.
        if (once && n == count) std::_Exit(0);
    }
}

// Second process of the batch crash test:
//   batch_helper DB NR...   brings the component up on DB and creates one order per named document
//                           (kind order) in one batch, printing "STORING NR" when it asks the
//                           sales-document module for a document's data, right before that
//                           document's order is stored, and "DONE" at the end. The test kills it.
#include <cstdio>
#include <memory>

#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "HelperComponent.h"

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    HelperComponent component;
    const bool up = component.Open(argv[1], "helper", [](const Y_LStringW& service, const Y_ExchangeItemClass& request) {
        if (!service.EqualsNoCase(Y_Uc_DorvFAuftragNeuAnlegen::ServiceBelegInfo)) return;
        std::printf("STORING %s\n", SalesCallHook::BelegNr(request).c_str());
        std::fflush(stdout);
    });
    auto* create = component.UseCase<Y_Uc_DorvFAuftragNeuAnlegen>();
    if (!up || !create) return 1;

    Y_ExchangeItemClass request("service_data");
    Y_ExchangeItemSequence* liste = request.AddSequence("belegliste");
    for (int i = 2; i < argc; ++i) {
        Y_ExchangeItemClass* item = liste->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
        item->AddStringValue("belegart", Y_AtVKBelegArt::KeyAuftrag);
        item->AddStringValue("belegnr", argv[i]);
    }
    const bool ok = create->FAuftraegeStapelAnlegen(&request);
    std::printf("DONE\n");
    return ok ? 0 : 1;
}

// Feeds arbitrary bytes, as an external production file, to the order creation that reads it. The
// component runs once on a database of its own with the sample documents taken over.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/frame/YUcDorv.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "siblings/SalesDocumentStandIn.h"

namespace {

// Counts the reports and keeps them off stderr.
class CountingSink : public IErrorHandler {
public:
    void ReportError(const Y_Error&) override { ++reports; }
    void ReportText(const Y_LStringW&) override { ++reports; }
    // Only ever grows; the target compares it before and after a run instead of setting it back.
    long reports = 0;
};

// Looks a use case up by name and gives null when what is found has another type. The name
// defaults to that of the class, and a caller passes one when it wants an entry registered under a
// longer name, as the target does with the "|Neu" one.
template <class T>
T* UseCase(const Y_LStringW& name = T::StaticClassName())
{
    return dynamic_cast<T*>(YGetUcServer()->GetUseCase(name));
}

// Everything that is set up once and then serves each input of the process, so what one input
// changes in the database is still there for the next. The workspace is declared after the
// database and is therefore destroyed before it.
struct Component {
    std::string folder;
    Y_DataBase db;
    Y_WorkSpace ws;
    std::unique_ptr<Y_SalesDocumentStandIn> sales;
    Y_Uc_Dorv* root = nullptr;
    std::string file;

    Component()
    {
        char tmpl[] = "/tmp/fuzz_extfertigung.XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        folder = tmpl;
        file = folder + "/input.xml";
        if (!db.Open(folder + "/dorv.db")) std::abort();
        ws.SetDataBase(&db);
        sales = std::make_unique<Y_SalesDocumentStandIn>(&db);
        Y_Error error;
        if (!sales->Init(error) || !sales->RegisterWithRegistry()) std::abort();
        auto uc = std::unique_ptr<Y_Uc_Basis>(Y_Uc_Dorv::Create(&ws));
        // The typed pointer is taken before the move, which hands the object over to the use case
        // server.
        root = dynamic_cast<Y_Uc_Dorv*>(uc.get());
        if (!YGetUcServer()->AddUseCase("Y_Uc_Dorv", std::move(uc)) || !root->Start()) std::abort();
        sales->LoadSampleData(error);
        for (const Ypm_Beleg& beleg : sales->GetBelege()) TakeOver(beleg.belegArt, beleg.belegNr);
    }

    void TakeOver(const Y_LStringW& belegArt, const Y_LStringW& belegNr)
    {
        Y_DorvServiceCallProcessor processor(&ws);
        Y_ExchangeItemClass request("service_data");
        request.AddStringValue("belegnr", belegNr);
        request.AddStringValue("belegart", belegArt);
        Y_ExchangeContainerInfo info(true);
        if (!processor.ProcessYpmServiceCall(Y_SalesDocumentStandIn::ServiceGetCompleteBelegData, request, &info))
            std::abort();
        const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
        Y_ID belegId;
        if (!UseCase<Y_Uc_DorvFPositionBearbeiten>()->BearbeiteFPositionenFromYPM(reply.get(), belegArt, belegNr, belegId) ||
            !UseCase<Y_Uc_DorvBelegBearbeiten>()->UpdateFertigungsBeleg(belegArt, belegNr, reply.get()))
            std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CountingSink sink;
    // Installed before the component is built, so reports made during its setup go to the sink as
    // well. They do not disturb the check below, as the count is taken afresh for each input.
    static const bool installed = (YGetActiveErrorHandler()->SetSink(&sink), true);
    (void)installed;
    static Component component;

    // Opening with "wb" drops the previous input, and closing flushes the new one before the
    // component opens the file by name.
    std::FILE* f = std::fopen(component.file.c_str(), "wb");
    if (!f || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) std::abort();
    const long before = sink.reports;
    const bool read = component.root->ExterneFertigungEinlesen(component.file);
    // A file that gives no order says why.
    if (!read && sink.reports == before) __builtin_trap();
    // What was selected is free and selected once.
    auto* uc = UseCase<Y_Uc_DorvFAuftragNeuAnlegen>("Y_Uc_DorvFAuftragNeuAnlegen|Neu");
    const Y_Yid_Array& selection = uc->GetPosSelectionList();
    for (int i = 0; i < selection.GetSize(); ++i)
        for (int k = i + 1; k < selection.GetSize(); ++k)
            if (selection.GetAt(i) == selection.GetAt(k)) __builtin_trap();
    return 0;
}

#pragma once
// The order creation use case on the component as the host brings it up, with documents of the
// sales-document stand-in taken over as production documents and positions.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "Dorv/model/YDorvFertigungsBeleg.h"
#include "Dorv/model/YDorvFertigungsPosition.h"
#include "Dorv/orders/YUcDorvBelegBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragBearbeiten.h"
#include "Dorv/orders/YUcDorvFAuftragNeuAnlegen.h"
#include "Dorv/orders/YUcDorvFAuftragValidieren.h"
#include "Dorv/orders/YUcDorvFPositionBearbeiten.h"
#include "Dorv/orders/YUcDorvNummernkreis.h"
#include "frame/FrameFixture.h"
#include "model/AuftragSample.h"

class FAuftragNeuAnlegenFixture : public FrameFixture {
protected:
    using Uc = Y_Uc_DorvFAuftragNeuAnlegen;

    void SetUp() override
    {
        FrameFixture::SetUp();
        m_uc = UseCase<Uc>();
        ASSERT_NE(m_uc, nullptr);
    }

    template <class T>
    T* UseCase()
    {
        return dynamic_cast<T*>(YGetUcServer()->GetUseCase(T::StaticClassName()));
    }

    // Takes a document of the sales-document module over as a production document with its
    // positions, as the host does; the positions' ids in rank order.
    std::vector<Y_ID> TakeOver(const Y_LStringW& belegArt, const Y_LStringW& belegNr)
    {
        Y_DorvServiceCallProcessor processor(&m_ws);
        Y_ExchangeItemClass request("service_data");
        request.AddStringValue("belegnr", belegNr);
        request.AddStringValue("belegart", belegArt);
        Y_ExchangeContainerInfo info(true);
        EXPECT_TRUE(processor.ProcessYpmServiceCall(Y_SalesDocumentStandIn::ServiceGetCompleteBelegData, request, &info));
        const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
        EXPECT_TRUE(reply && UseCase<Y_Uc_DorvBelegBearbeiten>()->UebernehmeBelegFromYPM(reply.get(), belegArt, belegNr));
        return PositionIds(belegArt, belegNr);
    }

    // A sales document of its own with one construction per given piece count, taken over.
    std::vector<Y_ID> AddAndTakeOver(const char* belegNr, std::vector<int> pieces)
    {
        Ypm_Beleg beleg;
        beleg.belegNr = belegNr;
        beleg.belegArt = Y_AtVKBelegArt::KeyAuftrag;
        beleg.bezeichnung = "Test";
        beleg.gpNummer = "K-1";
        beleg.anschrift.name = "Kunde";
        std::vector<Ypm_Position> positionen;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            Ypm_Position p;
            p.posNummer = Y_LStringW::FromInt(static_cast<int>(i) + 1);
            p.posType = "konstruktion";
            p.stueck = pieces[i];
            p.nummer = "FE-1";
            p.technikKey = "veltoro|FENSTER|KUNSTSTOFF";
            positionen.push_back(p);
        }
        Y_Error error;
        EXPECT_TRUE(m_sales->AddBeleg(beleg, positionen, error)) << error.ToText().c_str();
        return TakeOver(beleg.belegArt, beleg.belegNr);
    }

    std::vector<Y_ID> PositionIds(const Y_LStringW& belegArt, const Y_LStringW& belegNr)
    {
        Y_DorvFertigungsPosition prototype;
        prototype.SetBelegNr(belegNr);
        prototype.SetBelegArt(belegArt);
        prototype.SetSortByPosRang(true);
        std::vector<Y_ID> ids;
        Y_WorkSpace fresh(&m_db);
        const std::unique_ptr<IStorableSequenz> found = fresh.MultiFind(&prototype, 100, false);
        const auto* liste = dynamic_cast<const Y_DorvFertigungsPositionListe*>(found.get());
        for (int i = 0; liste && i < liste->GetAnzahl(); ++i) ids.push_back(liste->GetElement(i)->GetYid().Get());
        return ids;
    }

    // A batch request over documents of the kind order; without numbers it names none.
    static std::unique_ptr<Y_ExchangeItemClass> BatchRequest(const std::vector<std::string>& numbers, bool withNumber = true)
    {
        auto request = std::make_unique<Y_ExchangeItemClass>("service_data");
        Y_ExchangeItemSequence* liste = request->AddSequence("belegliste");
        for (const std::string& nr : numbers) {
            Y_ExchangeItemClass* item = liste->AddItem(std::make_unique<Y_ExchangeItemClass>("beleg"));
            item->AddStringValue("belegart", Y_AtVKBelegArt::KeyAuftrag);
            if (withNumber) item->AddStringValue("belegnr", nr);
        }
        return request;
    }

    // What SQLite finds of the database file's integrity: "ok" when it is sound. A client killed on
    // a server's database leaves the server's files alone: there the rows are all there is to check.
    std::string IntegrityCheck()
    {
        if (TestOnServer()) return "ok";
        Y_WorkSpace fresh(&m_db);
        const auto check = fresh.DynamicSQLFind("PRAGMA integrity_check", 1);
        X_String ok;
        return check && check->GetAnzahl() == 1 && check->GetElement(0)->GetString("integrity_check", ok) ? ok.Get().str()
                                                                                                          : "(no answer)";
    }

    // After a process died holding locks: the save lock can be taken here, which takes over every
    // lock the dead process held, and afterwards no lock row is left. A server ends the session of a
    // killed client a moment after the client (once it finds the connection closed).
    void ExpectLocksTakenOver()
    {
        Y_LockList save;
        save.AddTail(YGetLockFactory()->CreateLock(Y_LStringW(Uc::SaveLockName), true));
        bool taken = YGetLockCtrl()->ApplyLockList(save);
        for (int wait = 0; !taken && TestOnServer() && wait < 50; ++wait) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            taken = YGetLockCtrl()->ApplyLockList(save);
        }
        ASSERT_TRUE(taken);
        EXPECT_TRUE(YGetLockCtrl()->ReleaseLockList(save));
        EXPECT_EQ(Scalar("SELECT COUNT(*) AS N FROM YDI_LOCKS"), 0);
    }

    // The first column of the first row of a query, as a number; -1 when there is none.
    long long Scalar(const std::string& sql)
    {
        Y_WorkSpace fresh(&m_db);
        const auto rows = fresh.DynamicSQLFind(Y_LStringW(sql), 1);
        if (!rows || rows->GetAnzahl() == 0) return -1;
        X_Int64 n;
        return rows->GetElement(0)->GetInt64("N", n) ? n.Get() : -1;
    }

    // The stored order of a number, read by a workspace of its own (the caller owns nothing).
    // Each call reads anew; the record lives until the next call of the same reader.
    const Y_DorvFertigungsAuftrag* StoredOrder(const Y_LStringW& nummer)
    {
        m_freshOrders = std::make_unique<Y_WorkSpace>(&m_db);
        const Y_DorvFertigungsAuftrag prototype(nummer);
        return dynamic_cast<const Y_DorvFertigungsAuftrag*>(m_freshOrders->Find(&prototype));
    }
    const Y_DorvFertigungsPosition* StoredPosition(const Y_ID& id)
    {
        m_freshPositions = std::make_unique<Y_WorkSpace>(&m_db);
        const Y_DorvFertigungsPosition prototype(id);
        return dynamic_cast<const Y_DorvFertigungsPosition*>(m_freshPositions->Find(&prototype));
    }
    // An order stored by another workstation under the number.
    Y_ID StoreOtherOrder(const Y_LStringW& nummer)
    {
        const Y_ID id = Y_YidFactory::GetNewYid();
        Y_WorkSpace other(&m_db);
        auto order = std::make_unique<Y_DorvFertigungsAuftrag>(id, &other);
        Fill(*order);
        order->SetFAuftragArt(Y_AtFAuftragArt::AVFertigung());
        order->SetFAuftragNr(nummer);
        EXPECT_TRUE(other.InsertObject(order.get()));
        order.release();   // the workspace's now
        return id;
    }
    Y_LStringW StoredBelegStatus(const Y_LStringW& belegArt, const Y_LStringW& belegNr)
    {
        Y_WorkSpace fresh(&m_db);
        const Y_DorvFertigungsBeleg prototype(belegNr, belegArt);
        const auto* b = dynamic_cast<const Y_DorvFertigungsBeleg*>(fresh.Find(&prototype));
        return b ? b->GetFBelegStatusKey().Get() : Y_LStringW("(none)");
    }

    Y_LStringW NextNumber() { return UseCase<Y_Uc_DorvNummernkreis>()->ReturnOrGenerateNextNr(Y_AtFAuftragArt::AVFertigung()); }
    long long Counter()
    {
        Y_NummernkreisDaten d;
        const Y_ID id = Y_StdNummernkreis::GetNKreisYidFertigungsAuftrag(Y_AtFAuftragArt::KeyAVFertigung);
        return YGetNummernkreisServer()->GetNummernkreisDaten(id, d) ? d.zaehler : -1;
    }

    Uc* m_uc = nullptr;   // owned by the use-case server
    std::unique_ptr<Y_WorkSpace> m_freshOrders;
    std::unique_ptr<Y_WorkSpace> m_freshPositions;
};

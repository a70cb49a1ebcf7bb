#pragma once
#include "siblings/ScriptedServiceProvider.h"

// Stand-in of the external document-entry module ("extuxe"), which opens constructions in the
// construction program and has the production module print the work-preparation lists. It takes
// each command and acknowledges it; it starts no program and prints nothing. What it was sent stays
// readable through the recorded calls.
//
// "process_avlist_cmd" ("modulname", "byfplanung", "belegliste" of "beleg" items with "key" and
// "anzahlpos") answers as the production module does: "belegliste" with the "key" of every order it
// printed (here: every order sent), "with_error_report" true and "error_report", a blob of a 32-bit
// integer and the stored report of the run (one line per order).
class Y_DocumentEntryStandIn : public Y_ScriptedServiceProvider {
public:
    static constexpr const char* ModuleKey = "extuxe";
    static constexpr const char* ServiceProcessPosCmd = "process_dorv_pos_cmd";
    static constexpr const char* ServiceProcessAvListCmd = "process_avlist_cmd";

    // The reply the production module gives after printing the orders of the numbers; the caller
    // owns it. Tests build their own replies from it.
    static std::unique_ptr<Y_ExchangeItemClass> CreateAvListReply(const std::vector<Y_LStringW>& printed,
                                                                   const Y_LStringW& modul);
    // The blob of "error_report": a 32-bit integer, then the stored report.
    static X_Blob CreateReportBlob(const Y_Report& report);

    Y_DocumentEntryStandIn() : Y_ScriptedServiceProvider(ModuleKey) {}

protected:
    bool Answer(const Y_LStringW& service, const Y_ExchangeItemClass& request,
                std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error) override;

private:
    bool AnswerAvList(const Y_ExchangeItemClass& request, std::unique_ptr<Y_ExchangeItemClass>& reply, Y_Error& error);
};

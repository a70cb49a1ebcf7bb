/*
 * Lists the sales documents of the host's sales-document module and changes, cancels or deletes
 * them while keeping the component informed. RunSalesCommand validates the operands and opens the
 * workspace; RunSalesOperation works on a workspace that is already up, finds the document and
 * picks Change, Cancel or Delete. These build a request from the document's number and kind, send
 * it through Tell, and use the component's yes or no. Cancel and Delete ask the component first
 * and touch the sales document only after it agreed.
 */
#include "SalesCommand.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "CallCommand.h"
#include "Dorv/frame/YDorvIncomingServices.h"
#include "Dorv/frame/YDorvServiceCallProcessor.h"
#include "DocumentsCommand.h"
#include "HostMessages.h"
#include "HostTable.h"
#include "Workspace.h"

namespace {

// Number and kind together identify the document to the component. Cancel and Delete add position
// ids to the same item.
Y_ExchangeItemClass BelegRequest(const Ypm_Beleg& beleg)
{
    Y_ExchangeItemClass request("service_data");
    request.AddStringValue("belegnr", beleg.belegNr);
    request.AddStringValue("belegart", beleg.belegArt);
    return request;
}

// Tells the component as the sales-document module; true when it agreed. Its reasons for not
// agreeing are told as errors.
bool Tell(HostWorkspace& host, const char* service, const Y_ExchangeItemClass& request)
{
    std::unique_ptr<Y_ExchangeItemClass> reply;
    if (!DeliverToComponent(host, Y_DorvIncomingServices::ModuleYpm, service, request, reply)) return false;
    const Y_ExchangeValue* answer = reply->GetItemValueNotNull("return");
    // A reply without "return", or with one that is not a Bool, counts as a refusal.
    const bool agreed = answer && answer->HasKind(X_TypeKind::Bool) && answer->GetBoolValue();
    // The log is read whatever the answer was, so entries that come with an agreement are reported
    // too.
    if (const Y_ExchangeItemSequence* logs = reply->GetItemSequence("error_log")) {
        Y_ErrorLog log;
        if (log.FromExchangeItem(logs) && !log.IsEmpty()) {
            Y_Error reasons;
            log.ToError(reasons, true);
            YGetActiveErrorHandler()->ReportError(reasons);
        }
    }
    return agreed;
}

// Works on its own copy of the document, so the edits stay local until UpdateBeleg stores them.
int Change(HostWorkspace& host, Ypm_Beleg beleg, const HostArgs& args)
{
    // A null pointer means the option was not given. An empty text is a value and clears the
    // field.
    const std::string* description = args.Value("--description");
    const std::string* tour = args.Value("--tour");
    if (!description && !tour) {
        HostError("change needs --description or --tour");
        return 2;
    }
    if (description) beleg.bezeichnung = *description;
    if (tour) beleg.tour = *tour;
    Y_Error error;
    if (!host.Sales().UpdateBeleg(beleg, error)) {
        HostError("the sales document %s was not changed: %s", beleg.belegNr.c_str(), HostOneLine(error).c_str());
        return 1;
    }
    // Leaves before Tell, after the change is stored; this is the one path on which the component
    // hears nothing.
    if (args.Has("--quiet")) {
        std::printf("%s changed in the sales-document module (the component was not told)\n", beleg.belegNr.c_str());
        return 0;
    }
    if (!Tell(host, "BearbeiteBelegInfoFromYPM", BelegRequest(beleg))) {
        HostError("the component did not take the change of %s over", beleg.belegNr.c_str());
        return 1;
    }
    std::printf("%s changed; the component took the change over\n", beleg.belegNr.c_str());
    return 0;
}

// Resolves all numbers to ids before anything is sent, so one unknown number stops the whole
// command with nothing cancelled.
int Cancel(HostWorkspace& host, const Ypm_Beleg& beleg, const std::string& numbers)
{
    std::vector<Ypm_Position> positionen = host.Sales().GetPositionen(beleg.id);
    Y_Yid_Array ids;
    std::size_t from = 0;
    while (from <= numbers.size()) {
        // For "10,20" the first round ends at 2 and gives "10", the second is clamped to the
        // length 5 and gives "20"; from is then 6 and the loop ends. A trailing comma gives one
        // more, empty piece, which is looked up like any other number.
        const std::size_t comma = std::min(numbers.find(',', from), numbers.size());
        const Y_LStringW nr(numbers.substr(from, comma - from));
        from = comma + 1;
        const auto found = std::find_if(positionen.begin(), positionen.end(), [&](const Ypm_Position& p) { return p.posNummer == nr; });
        if (found == positionen.end()) {
            HostError("the sales document %s has no position %s", beleg.belegNr.c_str(), nr.c_str());
            return 1;
        }
        ids.Add(found->id);
    }
    Y_ExchangeItemClass request = BelegRequest(beleg);
    ids.ToExchangeItem(&request);
    if (!Tell(host, "StornoPositionFromYPM", request)) {
        HostError("the component refused to cancel the positions %s of %s", numbers.c_str(), beleg.belegNr.c_str());
        return 1;
    }
    // The list now holds the positions that remain; ReplacePositionen stores them in place of the
    // former ones.
    std::erase_if(positionen, [&](const Ypm_Position& p) { return ids.Contains(p.id); });
    Y_Error error;
    // At this point production has already cancelled the positions, which is why the message names
    // both sides.
    if (!host.Sales().ReplacePositionen(beleg.id, positionen, error)) {
        HostError("the positions were cancelled in production but not in the sales document: %s", HostOneLine(error).c_str());
        return 1;
    }
    std::printf("positions %s of %s cancelled\n", numbers.c_str(), beleg.belegNr.c_str());
    return 0;
}

// Sends the ids of all positions with the request; a document without positions sends an empty
// list.
int Delete(HostWorkspace& host, const Ypm_Beleg& beleg)
{
    Y_Yid_Array ids;
    for (const Ypm_Position& p : host.Sales().GetPositionen(beleg.id)) ids.Add(p.id);
    Y_ExchangeItemClass request = BelegRequest(beleg);
    ids.ToExchangeItem(&request);
    if (!Tell(host, "DeleteCompleteBelegFromYPM", request)) {
        HostError("the component refused the deletion of %s", beleg.belegNr.c_str());
        return 1;
    }
    Y_Error error;
    // Runs only after the component agreed. A failure here leaves the document in the sales module
    // alone, and the message says so.
    if (!host.Sales().DeleteBeleg(beleg.id, error)) {
        HostError("the document was deleted in production but not in the sales-document module: %s",
                  HostOneLine(error).c_str());
        return 1;
    }
    std::printf("%s deleted\n", beleg.belegNr.c_str());
    return 0;
}

}  // namespace

bool PrintSalesDocuments(HostWorkspace& host)
{
    bool ok = true;
    HostTable table({{HostHeading("BELEG")}, {HostHeading("HOST_BELEGART")}, {HostHeading("HOST_POSITIONEN"), true},
                     {HostHeading("DORV_BEZEICHNUNG")}});
    for (const Ypm_Beleg& beleg : host.Sales().GetBelege()) {
        // A fresh processor for each document keeps its error and reply apart from those of the
        // one before.
        Y_DorvServiceCallProcessor processor(&host.WorkSpace());
        if (!AskCompleteBelegData(processor, beleg.belegArt, beleg.belegNr)) {
            HostError("the sales document %s cannot be read: %s", beleg.belegNr.c_str(),
                      HostOneLine(processor.m_Error).c_str());
            // An unreadable document is left out of the table and makes the result false, but the
            // others are still listed.
            ok = false;
            continue;
        }
        const std::unique_ptr<Y_ExchangeItemClass> reply = processor.TakeReply();
        const Y_ExchangeItemSequence* positionen = reply ? reply->GetItemSequence("positionsliste") : nullptr;
        table.AddRow({beleg.belegNr, Y_AtVKBelegArt(beleg.belegArt).GetT(),
                      Y_LStringW::FromInt(positionen ? positionen->GetCount() : 0), beleg.bezeichnung});
    }
    table.Print(stdout);
    return ok;
}

namespace {

// Shared by both parsers of these arguments, RunSalesCommand and RunSalesOperation, so that they
// accept the same options.
const std::vector<HostOption> kOptions = {{"--description", "TEXT"}, {"--tour", "TEXT"}, {"--quiet"}};

// What the operands ask for, as a usage problem; empty when they are fine.
std::string UsageProblem(const std::vector<std::string>& ops, const HostArgs& args)
{
    const std::string verb = ops.size() > 1 ? ops[1] : "";
    if (ops.size() == 1) return "say what to do with " + ops[0];
    if (!ops.empty() && verb != "change" && verb != "cancel" && verb != "delete") return "unknown argument '" + verb + "'";
    // True when exactly one side holds: "12 cancel" lacks its positions, "12 delete 5" has an
    // operand too many. "12 cancel 5" and "12 delete" pass.
    if (!ops.empty() && (verb == "cancel") != (ops.size() == 3)) return verb == "cancel" ? "cancel needs POS,..." : "too many arguments";
    // Without operands verb is empty, so these options are refused for the plain listing too.
    if (verb != "change" && (args.Value("--description") || args.Value("--tour") || args.Has("--quiet")))
        return "--description, --tour and --quiet go with change";
    return {};
}

}  // namespace

int RunSalesOperation(HostWorkspace& host, const std::vector<std::string>& arguments)
{
    HostArgs args;
    // Checks everything again because callers may come with raw arguments. Empty operands pass
    // UsageProblem, as they mean the listing, but are refused here since ops[0] and ops[1] are
    // read below.
    if (!args.Parse(arguments, kOptions) || !UsageProblem(args.Operands(), args).empty() || args.Operands().empty()) {
        HostError("dorv sales %s: not understood", arguments.empty() ? "" : arguments.front().c_str());
        return 2;
    }
    const std::vector<std::string>& ops = args.Operands();
    std::optional<Ypm_Beleg> beleg;
    // The first document with the number wins; the kind is not compared.
    for (const Ypm_Beleg& b : host.Sales().GetBelege())
        if (!beleg && b.belegNr == Y_LStringW(ops[0])) beleg = b;
    if (!beleg) {
        HostError("the sales-document module has no document %s", ops[0].c_str());
        return 1;
    }
    if (ops[1] == "change") return Change(host, *beleg, args);
    if (ops[1] == "cancel") return Cancel(host, *beleg, ops[2]);
    // UsageProblem let three verbs through, so what is left here is "delete".
    return Delete(host, *beleg);
}

int RunSalesCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, kOptions, args, 0, 3); rc >= 0) return rc;
    if (const std::string problem = UsageProblem(args.Operands(), args); !problem.empty()) return HostUsageError(ctx, problem);
    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    if (args.Operands().empty()) return PrintSalesDocuments(host) ? 0 : 1;
    // Hands over the raw arguments, options included, because RunSalesOperation parses them
    // itself.
    return RunSalesOperation(host, ctx.args);
}

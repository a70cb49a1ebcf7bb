/*
 * Manages which tasks run on which component events, raises such an event for one production order
 * by hand, and shows the outbox. For the workflow command, operand counts and option placement are
 * checked before the database is opened, and the values themselves afterwards in the branch of the
 * subcommand. Wrong usage ends in HostUsageError, failed work in HostError and exit code 1.
 * Raising goes through a small use case, and the workflow manager's error log has a say in the
 * result. Subjects, names and message bodies pass a control-character filter before they reach the
 * terminal.
 */
#include "WorkflowCommand.h"

#include <string>

#include "Dorv/frame/YDorvWorkFlowManager.h"
#include "Dorv/frame/YUcDorvBasis.h"
#include "Dorv/model/YDorvFertigungsAuftrag.h"
#include "HostMessages.h"
#include "HostQueries.h"
#include "HostTable.h"
#include "Workspace.h"
#include "YCS32U.h"

namespace {

// A use case of the host's own that raises events the way the component's use cases do.
class HostWorkflowUseCase : public Y_Uc_DorvBasis {
    // The using-declarations below take over the base constructors and make TriggerWorkFlowEvent
    // public, which lets RaiseWorkflowEvent call it from outside the class.
    Y_DECLARE_USECASE(HostWorkflowUseCase)
public:
    using Y_Uc_DorvBasis::Y_Uc_DorvBasis;
    using Y_Uc_DorvBasis::TriggerWorkFlowEvent;
};

// Texts from data on a terminal line: control characters become blanks, so no stored text can
// move the cursor, clear the screen or start a new line of its own.
Y_LStringW OneLine(const Y_LStringW& text)
{
    std::string s = text.str();
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 letters, would be
    // negative there, compare below 0x20 and turn into blanks. One byte replaces one byte, so "a",
    // line feed, "b" becomes "a b" at the same length.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return Y_LStringW(std::move(s));
}

// The same for a text of several lines: line breaks and tabs stay, other control characters are
// shown as \xNN.
std::string Printable(const Y_LStringW& text)
{
    std::string out;
    for (char c : text.str()) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\n' && c != '\t') || u == 0x7f) {
            // Four characters and the terminating zero fit: the escape byte 0x1B becomes the text
            // \x1B.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            out += hex;
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// Names an object by its kind and number, falling back to "#" and the object id when the number is
// empty: with kind K and id 17 the result is "K #17".
Y_LStringW ReferenzText(const Y_VeltoIdentity& i)
{
    const Y_VeltoObjInfo& info = i.GetObjInfo();
    return i.GetKind().GetT() + " " + (info.GetNr().IsEmpty() ? "#" + info.GetObjId().ToString() : info.GetNr());
}

// Joins the references with ", "; an empty list gives an empty text.
Y_LStringW Referenzen(const Y_VeltoIdentityListe& list)
{
    Y_LStringW text;
    for (const Y_VeltoIdentity& i : list.Items()) text += (text.IsEmpty() ? "" : ", ") + ReferenzText(i);
    return text;
}

// Writes a stored condition as readable text. The values of one entry are joined with "|" and the
// entries with " and ", so two entries read like "A op 1|2 and B op 3", with op standing for the
// operator's name.
Y_LStringW ConditionText(const Y_QueryObject& q)
{
    Y_LStringW text;
    for (int i = 0; i < q.GetEntryCount(); ++i) {
        const Y_QueryEntry* e = q.GetEntry(i);
        Y_LStringW values;
        for (const Y_LStringW& v : e->GetValues()) values += (values.IsEmpty() ? "" : "|") + v;
        text += (text.IsEmpty() ? "" : " and ") + e->GetFieldKey() + " " + Y_QueryOperatorName(e->GetOperator()) + " " +
                values;
    }
    return text;
}

// A null blob means that no recipients were stored and gives an empty text. A blob that does not
// load as a recipient list gives "?", so one unreadable entry does not stop the whole listing.
Y_LStringW RecipientsText(const X_Blob& blob)
{
    if (blob.IsNull()) return {};
    Y_Archive ar(blob.GetBytes());
    Y_MsgRecipientListe list;
    return list.LoadFromArchive(ar) ? list.ToText() : Y_LStringW("?");
}

// Prints three tables in turn: configured tasks, message templates, recipients. Each is read
// completely before it is printed, and the first failed read ends the command with 1, leaving the
// tables printed so far on the screen.
int List(HostWorkspace& host)
{
    std::vector<Y_WorkFlowKonfigEintrag> entries;
    if (!Y_WorkFlowKonfiguration::Read(&host.DataBase(), entries)) {
        HostError("cannot read the workflow configuration");
        return 1;
    }
    std::printf("events and tasks:\n");
    HostTable tasks({{HostHeading("HOST_NR"), true}, {HostHeading("HOST_EVENT")}, {HostHeading("HOST_TASK")},
                     {HostHeading("HOST_PARAMETER")}, {HostHeading("HOST_EMPFAENGER")}, {HostHeading("HOST_BEDINGUNG")}});
    for (const Y_WorkFlowKonfigEintrag& e : entries) {
        Y_LStringW params;
        // The parameters are joined with blanks for display only, so a parameter that itself
        // contains a blank cannot be told from two.
        for (const Y_LStringW& p : e.params) params += (params.IsEmpty() ? "" : " ") + p;
        tasks.AddRow({Y_LStringW::FromInt(e.nr), e.event, e.task, OneLine(params), OneLine(RecipientsText(e.recipients)),
                      OneLine(ConditionText(e.condition))});
    }
    tasks.Print(stdout);

    std::vector<Y_VeltoNachrichtenVorlage> vorlagen;
    if (!YGetVeltoNachrichtenVorlageServer()->GetAll(&host.WorkSpace(), vorlagen)) {
        HostError("cannot read the message templates");
        return 1;
    }
    std::printf("\nmessage templates:\n");
    HostTable templates({{HostHeading("HOST_ID"), true}, {HostHeading("HOST_KEY")}, {HostHeading("HOST_BETREFF")}});
    for (const Y_VeltoNachrichtenVorlage& v : vorlagen)
        templates.AddRow({Y_LStringW::FromInt(v.id.GetValue()), v.key, OneLine(v.betreff)});
    templates.Print(stdout);

    std::vector<Y_MsgEmpfaengerEintrag> recipients;
    if (!Y_MsgEmpfaengerVerzeichnis::Read(&host.DataBase(), recipients)) {
        HostError("cannot read the recipients");
        return 1;
    }
    std::printf("\nrecipients:\n");
    HostTable people({{HostHeading("HOST_EMPFAENGER")}, {HostHeading("DORV_BEZEICHNUNG")}, {HostHeading("HOST_GRUPPE")},
                      {HostHeading("HOST_EMAIL")}});
    for (const Y_MsgEmpfaengerEintrag& r : recipients)
        people.AddRow({Y_MsgRecipient(r.art, r.key).ToText(), OneLine(r.name), r.gruppe, r.email});
    people.Print(stdout);
    return 0;
}

// FIELD=VALUE conditions, joined by ","; false with the offending part.
bool ParseCondition(const std::string& text, Y_QueryObject& condition, std::string& bad)
{
    // Walks the text comma by comma. For "A=1,B=2" the first comma is at 3, so the part is "A=1"
    // and start moves to 4; no further comma is found, the part is "B=2" and the loop ends with
    // true. An empty text or a trailing comma produces an empty part, which has no "=" and fails.
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Only the first "=" separates mark and value, so "A=x=y" compares A with "x=y". A value
        // cannot contain a comma, because the text is split there first.
        const std::size_t eq = part.find('=');
        const Y_LStringW field(eq == std::string::npos ? part : part.substr(0, eq));
        if (eq == std::string::npos || !Y_TextMarkenFueller::IsKnownMarke(field) ||
            !condition.AddEntry(Y_QueryEntry(field, Y_QueryOperator::Equal, {Y_LStringW(part.substr(eq + 1))}))) {
            // Entries added before the bad part stay in condition, so the caller must drop it
            // after false.
            bad = part;
            return false;
        }
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// Builds one configuration entry from the operands: ops[1] is the event, ops[2] the task and
// whatever follows the task's parameters. The caller has already made sure that there are at least
// three operands. Nothing is written until all checks have passed, so a refused call leaves the
// configuration as it was.
int Add(const HostContext& ctx, HostWorkspace& host, const HostArgs& args)
{
    const std::vector<std::string>& ops = args.Operands();
    const Y_AtYbsEvents event{Y_LStringW(ops[1])};
    if (!event.IsDorvEvent())
        return HostUsageError(ctx, "'" + ops[1] + "' is no event of the component (AVDruckOriginal, AVDruckReset)");
    // The name must be a listed one and also be registered with the factory for this module;
    // either test alone would let through a task that the other refuses.
    const Y_AtWorkFlowTaskNames task{Y_LStringW(ops[2])};
    const Y_LStringW modul = YGetDorvWorkFlowManager().GetModulName();
    if (!task.IsListed() || !YGetWorkFlowTaskFactory()->IsRegistered(modul, task.Get()))
        return HostUsageError(ctx, "'" + ops[2] + "' is no task (SendEmail, CreateVeltoTask, CreateVeltoNotify)");

    Y_WorkFlowKonfigEintrag entry;
    entry.modul = modul;
    entry.event = event.Get();
    entry.task = task.Get();
    for (std::size_t i = 3; i < ops.size(); ++i) entry.params.Add(ops[i]);
    // A template may be named by its key; the configuration keeps its id.
    Y_ID id;
    // Looks at the second parameter, which is ops[4]. Text that reads as an id is kept without a
    // lookup here; anything else is taken as a template key and replaced by the id found for it.
    // With a template "K" of id 7, the parameters "x K" are stored as "x 7".
    if (entry.params.GetSize() > 1 && !Y_ID::FromString(entry.params.GetAt(1), id)) {
        Y_VeltoNachrichtenVorlage v;
        if (!YGetVeltoNachrichtenVorlageServer()->GetVorlageByKey(&host.WorkSpace(), entry.params.GetAt(1), v)) {
            HostError("there is no message template '%s' (dorv workflow lists them)", entry.params.GetAt(1).c_str());
            return 1;
        }
        entry.params.SetAt(1, Y_LStringW::FromInt(v.id.GetValue()));
    }
    // Splits at commas like ParseCondition: "user:a,group:b" gives two recipients. The first part
    // that names no recipient ends the command. Without --to, entry.recipients keeps its initial
    // value.
    if (const std::string* to = args.Value("--to")) {
        Y_MsgRecipientListe list;
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = to->find(',', start);
            Y_MsgRecipient r;
            const std::string part = to->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            if (!Y_MsgRecipient::FromText(part, r))
                return HostUsageError(ctx, "'" + part + "' names no recipient (user:LOGIN, group:KEY, mail:ADDRESS, mark:NAME)");
            list.Add(r);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        entry.recipients = list.ToBlob();
    }
    if (const std::string* cond = args.Value("--if")) {
        std::string bad;
        if (!ParseCondition(*cond, entry.condition, bad))
            return HostUsageError(ctx, "'" + bad + "' is no condition MARK=VALUE on a known text mark");
    }
    // The task must be one its factory can make.
    if (!YGetWorkFlowTaskFactory()->CreateTask(modul, entry.task, entry.params, entry.condition, entry.recipients)) {
        HostError("the task %s cannot be made with these parameters", entry.task.c_str());
        return 1;
    }
    if (!Y_WorkFlowKonfiguration::Add(&host.DataBase(), entry)) {
        HostError("the task was not added");
        return 1;
    }
    // The number is not set in this function; the one printed is what entry holds once Add has
    // returned.
    std::printf("added workflow task %d: %s on %s\n", entry.nr, entry.task.c_str(), entry.event.c_str());
    return 0;
}

// Stores a user or group in the recipient directory from the operands KIND, KEY and an optional
// NAME. The options --group and --email fill their fields only when given.
int AddRecipient(const HostContext& ctx, HostWorkspace& host, const HostArgs& args)
{
    const std::vector<std::string>& ops = args.Operands();
    Y_MsgEmpfaengerEintrag e;
    if (ops[1] == "user") e.art = Y_MsgRecipient::Art::User;
    else if (ops[1] == "group") e.art = Y_MsgRecipient::Art::Group;
    else return HostUsageError(ctx, "recipient takes user or group, not '" + ops[1] + "'");
    e.key = ops[2];
    // The key must be set first, because it serves as the name when none is given: "recipient user
    // anna" stores anna as both.
    e.name = ops.size() > 3 ? Y_LStringW(ops[3]) : e.key;
    if (const std::string* g = args.Value("--group")) e.gruppe = *g;
    if (const std::string* m = args.Value("--email")) e.email = *m;
    if (!Y_MsgEmpfaengerVerzeichnis::Put(&host.DataBase(), e)) {
        HostError("the recipient %s was not stored", e.key.c_str());
        return 1;
    }
    std::printf("stored %s\n", Y_MsgRecipient(e.art, e.key).ToText().c_str());
    return 0;
}

}  // namespace

// Raises the event for the order and returns true only if the trigger succeeded and the manager's
// log has no errors. An event that is not one of the component's is refused before anything is
// triggered.
bool RaiseWorkflowEvent(IWorkSpace& ws, const char* event, Y_DorvFertigungsAuftrag& order)
{
    const Y_AtYbsEvents e{Y_LStringW(event)};
    if (!e.IsDorvEvent()) return false;
    HostWorkflowUseCase uc(&ws);
    // The order of the two tests matters: the log is read after the trigger has run, and not at
    // all when the trigger itself reports failure.
    return uc.TriggerWorkFlowEvent(&order, e, nullptr) && !YGetDorvWorkFlowManager().GetLastErrorLog().HasErrors();
}

// Lists the outbox as a table on the given stream. A failed read is reported through HostError and
// prints no table.
void PrintOutbox(IWorkSpace& ws, std::FILE* out)
{
    std::vector<Y_PostausgangEintrag> entries;
    auto* db = dynamic_cast<Y_DataBase*>(ws.GetDataBase());
    if (!Y_VeltoPostausgang::Read(db, entries)) {
        HostError("cannot read the outbox");
        return;
    }
    HostTable table({{HostHeading("HOST_NR"), true}, {HostHeading("HOST_ART")}, {HostHeading("HOST_EMPFAENGER")},
                     {HostHeading("HOST_BETREFF")}, {HostHeading("HOST_REFERENZEN")}, {HostHeading("HOST_ZEIT")},
                     {HostHeading("HOST_DATEI")}});
    // The kind of message is shown through a resource text whose key is "HOST_POST_" followed by
    // the stored kind, so a new kind needs a matching text.
    for (const Y_PostausgangEintrag& e : entries)
        table.AddRow({Y_LStringW::FromInt(e.nr), YGetResource()->GetText("HOST_POST_" + e.art), OneLine(e.empfaenger),
                      OneLine(e.betreff), OneLine(Referenzen(e.referenzen)), e.zeit.ToDisplayString(), e.datei});
    table.Print(out);
}

int RunWorkflowCommand(const HostContext& ctx)
{
    HostArgs args;
    // A result of 0 or more is an exit code and ends the command; a negative one means go on. No
    // operand limits are passed here because they depend on the subcommand and are checked below.
    if (const int rc = ParseCommandArgs(ctx, {{"--to", "RECIPIENTS"}, {"--if", "CONDITION"}, {"--group", "GROUP"},
                                              {"--email", "ADDRESS"}},
                                        args);
        rc >= 0)
        return rc;
    const std::vector<std::string>& ops = args.Operands();
    const std::string sub = ops.empty() ? "" : ops[0];
    // Options are sorted into two groups, those for add and those for recipient, so that an option
    // given with the wrong subcommand is refused and not silently ignored.
    const bool taskOptions = args.Has("--to") || args.Has("--if");
    const bool recipientOptions = args.Has("--group") || args.Has("--email");
    if (sub.empty()) {
        // sub is also empty when the first operand is an empty string; the test on ops.size()
        // keeps that from being taken for the plain listing.
        if (ops.size() > 0 || taskOptions || recipientOptions) return HostUsageError(ctx, "options belong to add or recipient");
    } else if (sub == "add") {
        if (ops.size() < 3) return HostUsageError(ctx, "add needs EVENT, TASK and the task's parameters");
        if (recipientOptions) return HostUsageError(ctx, "--group and --email belong to recipient");
    } else if (sub == "remove" || sub == "raise") {
        // The counts include the subcommand itself: "remove 5" has two operands, "raise EVENT
        // ORDER" three.
        if (ops.size() != (sub == "remove" ? 2u : 3u))
            return HostUsageError(ctx, sub == "remove" ? "remove needs the task's number N" : "raise needs EVENT and ORDER");
        if (taskOptions || recipientOptions) return HostUsageError(ctx, "options belong to add or recipient");
    } else if (sub == "recipient") {
        if (ops.size() < 3 || ops.size() > 4) return HostUsageError(ctx, "recipient needs user|group, KEY and a NAME");
        if (taskOptions) return HostUsageError(ctx, "--to and --if belong to add");
    } else {
        return HostUsageError(ctx, "unknown argument '" + sub + "'");
    }

    HostWorkspace host;
    // Reached only with a known subcommand and a fitting number of operands, so the branches below
    // may index ops without checking its size again.
    if (!host.OpenAndStart(ctx.db)) return 1;
    if (sub.empty()) return List(host);
    if (sub == "add") return Add(ctx, host, args);
    if (sub == "recipient") return AddRecipient(ctx, host, args);
    if (sub == "remove") {
        long long nr = 0;
        if (!Y_LStringW(ops[1]).ToInt64(nr) || nr < 1) return HostUsageError(ctx, "'" + ops[1] + "' is no task number");
        bool found = false;
        // Two results are kept apart: the return value tells whether the removal could be carried
        // out, found whether there was a task with that number.
        if (!Y_WorkFlowKonfiguration::Remove(&host.DataBase(), static_cast<int>(nr), found)) {
            HostError("the task %lld was not removed", nr);
            return 1;
        }
        if (!found) {
            HostError("there is no workflow task %lld (dorv workflow lists them)", nr);
            return 1;
        }
        std::printf("removed workflow task %lld\n", nr);
        return 0;
    }
    // raise
    if (!Y_AtYbsEvents(Y_LStringW(ops[1])).IsDorvEvent())
        return HostUsageError(ctx, "'" + ops[1] + "' is no event of the component (AVDruckOriginal, AVDruckReset)");
    // The event was tested just above although RaiseWorkflowEvent tests it too: that function
    // returns a bare false, which could not be told from a failed task.
    Y_DorvFertigungsAuftrag* order = FindFAuftragByNr(host.WorkSpace(), ops[2]);
    if (!order) {
        HostError("there is no production order %s", ops[2].c_str());
        return 1;
    }
    if (!RaiseWorkflowEvent(host.WorkSpace(), ops[1].c_str(), *order)) {
        HostError("the event %s for %s did not go through", ops[1].c_str(), ops[2].c_str());
        return 1;
    }
    // Prints the names as the event type and the order hold them, not as they were typed.
    std::printf("raised %s for %s\n", Y_AtYbsEvents(Y_LStringW(ops[1])).Get().c_str(), order->GetFAuftragNr().c_str());
    return 0;
}

// Without operands the whole outbox is listed, with "show N" a single message in full. The
// component is not started; an open database and a workspace on it are enough for reading.
int RunOutboxCommand(const HostContext& ctx)
{
    HostArgs args;
    if (const int rc = ParseCommandArgs(ctx, {}, args, 0, 2); rc >= 0) return rc;
    const std::vector<std::string>& ops = args.Operands();
    // "show" alone gets the message about the missing number; another first word is reported as
    // unknown.
    if (!ops.empty() && (ops[0] != "show" || ops.size() != 2))
        return HostUsageError(ctx, ops[0] == "show" ? "show needs the number N" : "unknown argument '" + ops[0] + "'");
    Y_DataBase db;
    if (!OpenHostDataBase(db, ctx.db)) return 1;
    // Holds a pointer to db, so it is declared after it and destroyed before it.
    Y_WorkSpace ws(&db);
    if (ops.empty()) {
        PrintOutbox(ws, stdout);
        return 0;
    }
    long long nr = 0;
    if (!Y_LStringW(ops[1]).ToInt64(nr) || nr < 1) return HostUsageError(ctx, "'" + ops[1] + "' is no message number");
    Y_PostausgangEintrag e;
    bool found = false;
    if (!Y_VeltoPostausgang::ReadOne(&db, static_cast<int>(nr), e, found)) {
        HostError("cannot read the outbox");
        return 1;
    }
    // A successful read with found still false means that the number does not exist, which is
    // reported differently from a read error.
    if (!found) {
        HostError("there is no message %lld in the outbox", nr);
        return 1;
    }
    std::printf("message     %d (%s)\n", e.nr, YGetResource()->GetText("HOST_POST_" + e.art).c_str());
    std::printf("recipient   %s\n", OneLine(e.empfaenger).c_str());
    std::printf("subject     %s\n", OneLine(e.betreff).c_str());
    std::printf("time        %s by %s\n", e.zeit.ToDisplayString().c_str(), OneLine(e.benutzer).c_str());
    // The object id is printed as well, since the reference text shows the number alone when there
    // is one.
    for (const Y_VeltoIdentity& i : e.referenzen.Items())
        std::printf("reference   %s (id %s)\n", OneLine(ReferenzText(i)).c_str(), i.GetObjInfo().GetObjId().ToString().c_str());
    if (!e.datei.IsEmpty()) std::printf("e-mail file %s\n", e.datei.c_str());
    // The body goes through Printable and not OneLine, because its line breaks are part of the
    // message.
    std::printf("\n%s\n", Printable(e.text).c_str());
    return 0;
}

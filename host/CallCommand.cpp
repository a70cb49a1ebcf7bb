/*
 * Sends one service call to the component in the name of a sibling module and prints the answer as
 * XML. RunCallCommand reads or builds the request first, so a bad request file ends the command
 * before the database is opened. DeliverToComponent then makes the call through a processor of its
 * own, and the reply is printed only after it has been turned into a string in full.
 */
#include "CallCommand.h"

#include <cstdio>

#include "Dorv/frame/YDorvForeignServiceAccess.h"
#include "HostMessages.h"
#include "Workspace.h"

bool DeliverToComponent(HostWorkspace& host, const Y_LStringW& module, const Y_LStringW& service,
                        const Y_ExchangeItemClass& request, std::unique_ptr<Y_ExchangeItemClass>& reply)
{
    Y_ServiceCallProcessor processor(&host.WorkSpace());
    processor.SetCallerModule(module);
    Y_ExchangeContainerInfo info(true);
    if (!processor.ProcessTechnikServiceCall(Y_DorvForeignServiceAccess::KeyDorv, service, request, &info)) {
        YGetActiveErrorHandler()->ReportError(processor.m_Error);
        HostError("the component did not answer %s", service.c_str());
        return false;
    }
    // The processor is local, so the reply is taken out of it before it goes.
    reply = processor.TakeReply();
    if (!reply) HostError("the component gave no reply to %s", service.c_str());
    return reply != nullptr;
}

int RunCallCommand(const HostContext& ctx)
{
    HostArgs args;
    // A result of zero or more is already the exit code; a negative one means the command goes on.
    if (const int rc = ParseCommandArgs(ctx, {{"--request", "FILE.xml"}}, args, 2, 2); rc >= 0) return rc;
    const Y_LStringW module(args.Operands()[0]);
    const Y_LStringW service(args.Operands()[1]);
    if (module.IsEmpty() || service.IsEmpty()) return HostUsageError(ctx, "give the calling module and the service");

    std::unique_ptr<Y_ExchangeItemClass> request;
    if (const std::string* file = args.Value("--request")) {
        Y_Error error;
        std::unique_ptr<Y_ExchangeItem> item = Y_ExchangeItemDOMLoader::CreateFromXMLFile(Y_LStringW(*file), error);
        if (!item || !item->GetExchangeItemClass()) {
            if (!error.IsEmpty()) YGetActiveErrorHandler()->ReportError(error);
            HostError("the request %s is no exchange item of the kind class", file->c_str());
            return 1;
        }
        // The check above has ruled out null. The item gives up ownership before the request takes
        // it, so the tree has one owner.
        request.reset(item.release()->GetExchangeItemClass());
    } else {
        request = std::make_unique<Y_ExchangeItemClass>("service_data");
    }

    HostWorkspace host;
    if (!host.OpenAndStart(ctx.db)) return 1;
    std::unique_ptr<Y_ExchangeItemClass> reply;
    if (!DeliverToComponent(host, module, service, *request, reply)) return 1;
    Y_LStringW xml;
    Y_Error error;
    if (!Y_ExchangeItemXMLWriter::WriteToXMLString(*reply, xml, error)) {
        HostError("the reply to %s cannot be written: %s", service.c_str(), HostOneLine(error).c_str());
        return 1;
    }
    std::printf("%s", xml.c_str());
    return 0;
}

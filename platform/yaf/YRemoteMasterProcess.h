#pragma once
#include "YRL32U.h"

// The host's link to a master process that started it (a suite window in another process). The host
// makes one and hands it to the module that talks to the master; what the texts mean is the host's.
class Y_RemoteMasterProcess : public IObject {
    Y_DECLARE_CLASSNAME(Y_RemoteMasterProcess)
public:
    ~Y_RemoteMasterProcess() override = default;
    // Passes a message of up to three texts to the master; false when it cannot be delivered. The
    // base has no master to talk to.
    virtual bool SendMessageToProcess(const Y_LStringW& /*first*/, const Y_LStringW& /*second*/,
                                      const Y_LStringW& /*third*/)
    {
        return false;
    }
};

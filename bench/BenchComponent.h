// What the benchmarks of the component's use cases share: the component started on a workspace.
#pragma once
#include <memory>

#include "BenchSupport.h"
#include "Dorv/frame/YUcDorv.h"

namespace bench {

// Creates the root use case on the workspace, hands it to the use-case server and starts it, as
// the host does; the run fails when it does not start.
inline void StartComponent(Y_WorkSpace& ws)
{
    auto root = std::unique_ptr<Y_Uc_Basis>(Y_Uc_Dorv::Create(&ws));
    auto* dorv = dynamic_cast<Y_Uc_Dorv*>(root.get());
    Check(dorv && YGetUcServer()->AddUseCase("Y_Uc_Dorv", std::move(root)) && dorv->Start(), "start");
}

}  // namespace bench

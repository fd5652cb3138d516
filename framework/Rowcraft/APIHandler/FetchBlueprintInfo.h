#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Kernel/Task.h"
#include "framework/Rowcraft/APIHandler/BlueprintInfoData.h"
#include "framework/Utilities/Http/HttpOptions.h"
#include "framework/Utilities/UserData/IHandleUserDataServices.h"

namespace Rowcraft::APIHandler {

// Asks the table service which package is current.
class FetchBlueprintInfo {
public:
    explicit FetchBlueprintInfo(
        std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userDataServices);

    // The package info of the reply to a GET of `address`. Never fails for the request: on any
    // failure (no connection, an error status, a timeout, an address that is not http or https,
    // a reply of another shape) the error goes to the engine's exception log and the answer is
    // a copy of the saved info (an empty one when nothing was saved).
    Engine::Task<std::shared_ptr<BlueprintInfoData>> GetBlueprintInfo(
        std::string address, Grundwerk::Scripts::Utilities::Http::HttpOptions options = {});

    // The "blueprint" object of {"data":{"blueprint":{"Version","Hash","Url"}}}, member names in any
    // letter case, other members ignored. FormatException for text that is not JSON, a missing
    // object, a member that is not text, or a Url that is not an http or https address.
    static BlueprintInfoData ParseReply(std::string_view body);

private:
    std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userDataServices;
};

}  // namespace Rowcraft::APIHandler

#pragma once
// A base for records that name their controller through a type argument.
#include <boost/describe.hpp>

#include "engine/Kernel/TypeRegistry.h"
#include "framework/Utilities/UserData/ILocalData.h"
#include "template/Scripts/Models/LocalDatas/IPanekitLocalData.h"

namespace Lorvane::Panekit::Models {

template <class TController>
class PanekitLocalData : public Grundwerk::Scripts::Interfaces::ILocalData,
                         public Panekit::Models::LocalDatas::IPanekitLocalData {
public:
    void Init() override { OnInit(); }
    Engine::Type ControllerType() const override { return Engine::TypeOf<TController>(); }

protected:
    // First-run values beyond the constructor's.
    virtual void OnInit() {}

    BOOST_DESCRIBE_CLASS(PanekitLocalData,
                         (Grundwerk::Scripts::Interfaces::ILocalData,
                          Panekit::Models::LocalDatas::IPanekitLocalData),
                         (), (), ())
};

}  // namespace Lorvane::Panekit::Models

/*
 * Enters the template layer's types into the engine's registries: saved records and their
 * controllers, blueprint tables, currency and level signals, the state machine, utilities and
 * feature switches. RegisterTemplateTypes is the one way in from outside; on its first call it
 * runs RegisterAll, which registers two groups of services and then goes through the groups of
 * this file in a fixed order. Registration is explicit, so a type added to the template also needs
 * a line in one of these groups. The groups keep no state of their own and leave their results in
 * the registries.
 */
#include "template/TemplateTypes.h"

#include "engine/Assets/ComponentRegistry.h"
#include "engine/Kernel/Container/DiContainer.h"
#include "engine/Kernel/Json.h"
#include "framework/Rowcraft/BlueprintReader/Attributes.h"
#include "framework/Rowcraft/BlueprintReader/RegisterBlueprintType.h"
#include "services/ServicesTypes.h"
#include "template/Scripts/Blueprints/PanekitBlueprints.h"
#include "template/Scripts/Configs/GameEvents/GameFeaturesSetting.h"
#include "template/Scripts/Installers/PanekitLocalDataInstaller.h"
#include "template/Scripts/Models/Controllers/PanekitAdsController.h"
#include "template/Scripts/Models/Controllers/PanekitCommonController.h"
#include "template/Scripts/Models/Controllers/PanekitDailyRewardController.h"
#include "template/Scripts/Models/Controllers/PanekitFTUEDataController.h"
#include "template/Scripts/Models/Controllers/PanekitGameSessionDataController.h"
#include "template/Scripts/Models/Controllers/PanekitInventoryDataController.h"
#include "template/Scripts/Models/Controllers/PanekitLevelDataController.h"
#include "template/Scripts/Models/Controllers/PanekitRewardDataController.h"
#include "template/Scripts/Models/Controllers/PanekitSettingDataController.h"
#include "template/Scripts/Models/LocalDatas/PanekitLocalDatas.h"
#include "template/Scripts/Models/PanekitInventoryData.h"
#include "template/Scripts/Models/PanekitSmallRecords.h"
#include "template/Scripts/Models/PanekitUserLevelData.h"
#include "template/Scripts/Others/StateMachine/Controller/StateMachine.h"
#include "template/Scripts/Others/StateMachine/Signals/StateMachineSignals.h"
#include "template/Scripts/Scenes/FeaturesConfig/PanekitFeatureConfig.h"
#include "template/Scripts/Scenes/Utils/PanekitCurrencyView.h"
#include "template/Scripts/Services/PanekitFlyingAnimationController.h"
#include "template/Scripts/Services/ServicesTypes.h"
#include "template/Scripts/Signals/CurrencySignals.h"
#include "template/Scripts/Signals/LevelSignals.h"
#include "template/Scripts/UserData/LocalDataInstances.h"
#include "template/Scripts/UserData/UserDataManager.h"
#include "template/Scripts/Utils/GameAssetUtil.h"
#include "template/Scripts/Utils/SerializableMaps.h"
#include "template/Scripts/Utils/StringToTextDictionary.h"

namespace Lorvane::Panekit {

namespace {

using namespace Panekit;

// Saved records in the order they are loaded; their controllers, one each.
void RegisterLocalDataTypes() {
    using namespace Models;
    using namespace Models::LocalDatas;
    using namespace Models::Controllers;
    // The two interfaces are entered as plain types, ahead of the records and controllers.
    Engine::Register<IPanekitLocalData>();
    Engine::Register<IPanekitControllerData>();
    // RegisterRecord also enters the type in the type registry: RegistrationTest finds
    // PanekitInventoryData there by its full name, although no plain Register call names it here.
    Engine::Json::RegisterRecord<PanekitInventoryData>();
    Engine::Json::RegisterRecord<PanekitUserLevelData>();
    Engine::Json::RegisterRecord<PanekitUserSettingData>();
    Engine::Json::RegisterRecord<PanekitAdsData>();
    Engine::Json::RegisterRecord<PanekitFTUEData>();
    Engine::Json::RegisterRecord<PanekitCommonData>();
    Engine::Json::RegisterRecord<PanekitGameSessionData>();
    Engine::Json::RegisterRecord<PanekitRewardData>();
    Engine::Json::RegisterRecord<PanekitDailyRewardData>();

    // Records and controllers pair up by subject, not by position: the game session is seventh
    // among the records but fourth here. When a record is added or moved, look for its controller
    // by name.
    Engine::RegisterInjectable<PanekitInventoryDataController>();
    Engine::RegisterInjectable<PanekitLevelDataController>();
    Engine::RegisterInjectable<PanekitSettingDataController>();
    Engine::RegisterInjectable<PanekitGameSessionDataController>();
    Engine::RegisterInjectable<PanekitAdsController>();
    Engine::RegisterInjectable<PanekitCommonController>();
    Engine::RegisterInjectable<PanekitFTUEDataController>();
    Engine::RegisterInjectable<PanekitRewardDataController>();
    Engine::RegisterInjectable<PanekitDailyRewardController>();

    // Only the manager is injectable; the holder of the instances and the installer are registered
    // as plain types.
    Engine::Register<UserData::LocalDataInstances>();
    Engine::RegisterInjectable<UserData::UserDataManager>();
    Engine::Register<Installers::PanekitLocalDataInstaller>();
}

// Tables in the order the loader reads them; all from the resources folder.
void RegisterBlueprintTypes() {
    using namespace Blueprints;
    using Rowcraft::BlueprintReader::BlueprintReaderAttribute;
    using Rowcraft::BlueprintReader::CsvHeaderKeyAttribute;
    using Rowcraft::BlueprintReader::RegisterBlueprintType;
    // Fixes the second argument to true for the whole group, so that a table below gives only its
    // path and cannot differ from the others in where it is read from.
    auto fromResources = [](const char* dataPath) { return BlueprintReaderAttribute(dataPath, true); };
    // These two are rows, not tables: they carry the key column but no path. The item and category
    // item tables below do the reverse, with a path and no key of their own.
    RegisterBlueprintType<PanekitItemRecord>().Attr(CsvHeaderKeyAttribute("Id"));
    RegisterBlueprintType<PanekitCategoryItemRecord>().Attr(CsvHeaderKeyAttribute("Id"));

    // The key names a column of the CSV header, so renaming that column in the data means changing
    // it here as well.
    RegisterBlueprintType<PanekitCurrencyBlueprint>()
        .Attr(fromResources("PanekitCurrency"))
        .Attr(CsvHeaderKeyAttribute("Id"));
    RegisterBlueprintType<PanekitItemBlueprint>().Attr(fromResources("PanekitItem"));
    RegisterBlueprintType<PanekitCategoryItemBlueprint>().Attr(fromResources("PanekitCategoryItem"));
    RegisterBlueprintType<PanekitShopBlueprint>()
        .Attr(fromResources("PanekitShop"))
        .Attr(CsvHeaderKeyAttribute("Id"));
    // Keyed by the Level column instead of Id; the daily rewards below likewise use Day.
    RegisterBlueprintType<PanekitLevelBlueprint>()
        .Attr(fromResources("PanekitLevel"))
        .Attr(CsvHeaderKeyAttribute("Level"));
    RegisterBlueprintType<PanekitDailyRewardBlueprint>()
        .Attr(fromResources("PanekitDailyReward"))
        .Attr(CsvHeaderKeyAttribute("Day"));
    RegisterBlueprintType<PanekitFTUEBlueprint>()
        .Attr(fromResources("PanekitFTUE"))
        .Attr(CsvHeaderKeyAttribute("Id"));
    RegisterBlueprintType<PanekitNotificationBlueprint>()
        .Attr(fromResources("PanekitNotification"))
        .Attr(CsvHeaderKeyAttribute("Id"));
    RegisterBlueprintType<PanekitNotificationDataBlueprint>()
        .Attr(fromResources("PanekitNotificationData"))
        .Attr(CsvHeaderKeyAttribute("Id"));
    // The only table here with no key column, neither on itself nor on a record registered above.
    RegisterBlueprintType<PanekitMiscParamBlueprint>().Attr(fromResources("PanekitMiscParam"));
}

// The flying reward icons, the currency counters and the currency signals.
void RegisterCurrencyTypes() {
    Engine::RegisterInjectable<Services::PanekitFlyingAnimationController>();
    Engine::Register<Scenes::Utils::PanekitFlyingAnimationView>();
    // Registered as a component, not as a plain type: a prefab naming a component type that is not
    // registered fails to load with an "unknown component type" error.
    Engine::RegisterComponent<Scenes::Utils::PanekitCurrencyView>();
    Engine::Register<Signals::OnUpdateCurrencySignal>();
    Engine::Register<Signals::OnNotEnoughCurrencySignal>();
}

// Holds only the signals of a level's course. The saved level data and its controller are
// registered with the local data, and the level table with the blueprints.
void RegisterLevelTypes() {
    Engine::Register<Signals::LevelStartedSignal>();
    Engine::Register<Signals::LevelEndedSignal>();
    Engine::Register<Signals::LevelSkippedSignal>();
}

void RegisterStateMachineTypes() {
    namespace Machine = Others::StateMachine;
    // IState sits under Snapfolk and not under the namespace that the Machine alias stands for, so
    // its name is spelled out.
    Engine::Register<Snapfolk::Others::StateMachine::Interface::IState>();
    Engine::Register<Machine::Interface::IStateMachine>();
    Engine::Register<Machine::Controller::StateMachine>();
    Engine::Register<Machine::Signals::OnStateEnterSignal>();
    Engine::Register<Machine::Signals::OnStateExitSignal>();
}

void RegisterUtilityTypes() {
    Engine::Register<Utils::StringToIntDictionary>();
    Engine::Register<Utils::IntToBooleanMap>();
    Engine::Register<Utils::StringToButtonDictionary>();
    Engine::Register<Utils::StringToTextDictionary>();
    // The one injectable of the group; the dictionaries above are plain data types.
    Engine::RegisterInjectable<Utils::GameAssetUtil>();
}

// The feature settings asset and the remote feature switches.
void RegisterFeatureTypes() {
    Configs::GameEvents::RegisterGameFeaturesSettingTypes();
    // Base names IInitializable as a base of the class, which the registration of the class alone
    // does not state. Dropping it would leave the registry without that link.
    Engine::RegisterInjectable<Scenes::FeaturesConfig::PanekitFeatureConfig>().Base<Engine::IInitializable>();
}

// Has no guard of its own, so it must be reached only through RegisterTemplateTypes. The services
// come before the template's own groups, which keeps the order promised in the header.
void RegisterAll() {
    Core::RegisterServicesTypes();
    Services::RegisterPanekitServicesTypes();
    RegisterLocalDataTypes();
    RegisterBlueprintTypes();
    RegisterCurrencyTypes();
    RegisterLevelTypes();
    RegisterStateMachineTypes();
    RegisterUtilityTypes();
    RegisterFeatureTypes();
}

}  // namespace

// The static local is initialised by the first call alone, and the language makes other threads
// wait until that is done. The comma expression runs RegisterAll and then yields true. If
// RegisterAll throws, the local stays uninitialised and the next call runs it again from the
// start. Nothing inside RegisterAll may call this function, since entering the initialisation
// again on the same thread is undefined.
void RegisterTemplateTypes() {
    // Attributes would be added twice by a second run.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

}  // namespace Lorvane::Panekit

/*
 * Names shared by code that queues actions and code that depends on them, as compile-time C
 * strings usable from several sources.
 */
#pragma once
// Well-known ids and locations of queued actions.
namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction::GameQueueActionParam {

// Ids are compared as whole strings, case included, when the queue looks for duplicates and checks
// dependencies.
inline constexpr const char* SHOW_POPUP_LOGIN_REWARD_ACTION = "ShowPopupLoginRewardAction";
inline constexpr const char* PLAY_FILLUP_LEAGUE_PROGRESS_ACTION = "PlayFillUpLeagueProgressAction";
inline constexpr const char* PLAY_LEADERBOARD_SHORTCUT_ACTION = "PlayLeaderBoardShortCutAction";
inline constexpr const char* PLAY_NEW_CHEST_ACTION = "PlayNewChestAction";
inline constexpr const char* PLAY_NEW_STAR_CHEST_ACTION = "PlayNewStarChestAction";
inline constexpr const char* FETCH_CLAN_INFO_ACTION = "FetchClanInfoAction";
inline constexpr const char* CAMPAIGN_FAST_FORWARD_UNLOCK = "CampaignFastForwardUnlock";
// A location has to equal the ScreenId() of its screen exactly, or its queue is not worked.
inline constexpr const char* LOCATION_BASE_MAIN = "Base:Main";
inline constexpr const char* LOCATION_BASE_CLAN = "Base:Clan";

}  // namespace Grundwerk::Scripts::UIModule::Utilities::GameQueueAction::GameQueueActionParam

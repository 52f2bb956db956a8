/*
 * Gives the app one shared set of compile-time values, each a static constexpr member, so nothing
 * is constructed and no state is held. Text is kept as std::string_view over string literals,
 * which live for the whole program, so a view can be stored without copying; an interface that
 * takes std::string needs an explicit conversion. Such members are implicitly inline, so many
 * sources can include the header without a separate definition. GameSingleton::InitServices, for
 * one, copies SHOW_LOG from here into the log switches.
 */
#pragma once
// The names every subsystem agrees on: build switches, ad request codes, file names, view and popup
// names, template addresses, analytics event and parameter names, preferences keys, remote-config keys.
// Strings compare exactly and case-sensitively.

#include <cstdint>
#include <string_view>

namespace quelmar {

// Being a struct and not a namespace, it cannot be opened with a using-directive, so outside code
// keeps the GameConstants:: prefix. Values are folded in at compile time, so an edit reaches just
// the sources that are rebuilt.
struct GameConstants {
  // Build switches.
  static constexpr bool IS_TEST = false;
  // A constexpr switch cannot change at run time; flipping it takes a rebuild.
  static constexpr bool ADS_OFF = false;
  // InitServices copies this one value into the info, warning and error flags of engine::Log, so
  // false turns off errors there too, not just the chatter.
  static constexpr bool SHOW_LOG = true;

  static constexpr std::string_view CROSS_GAME_1 = "com.quelmar.app";

  // Interstitial request codes.
  static constexpr std::int32_t DEFAULT_ADS_REQUEST_CODE = 9999;
  // The seven request codes differ from one another. A new one must differ as well if a result is
  // to be matched to its request by code alone.
  static constexpr std::int32_t ADS_REQUEST_CODE_SUGGESTWEAPON = 100;
  static constexpr std::int32_t UNLOCK_GUN_ADS_REQUEST_CODE = 99;
  static constexpr std::int32_t UNLOCK_BG_ADS_REQUEST_CODE = 199;
  // Starts a consecutive run, 1991 to 1993, so 1994 is the next free number in it.
  static constexpr std::int32_t INTER_ADS_REQUEST_CODE_1 = 1991;
  static constexpr std::int32_t ADS_REQUEST_CODE_TASER_CONTENT_SWITCH = 1992;
  static constexpr std::int32_t ADS_REQUEST_CODE_CLIPPER_CONTENT_SWITCH = 1993;

  // Layout type codes of the screen-ratio adapters.
  static constexpr std::int32_t BANNER_TYPE = 0;
  // Zero is already a real type (BANNER_TYPE), so a zero-initialised code reads as a banner and
  // not as "unset".
  static constexpr std::int32_t NATIVE_SMALL_TYPE = 1;

  // Save files and data addresses.
  static constexpr std::string_view SAVE_GAME_FILE_PATH = "savegame.data";
  // A bare name with no folder part, so the code that opens it decides where it lives. Data
  // already saved under this name is not found after a rename.
  static constexpr std::string_view SETTING_FILE_PATH = "setting.data";
  static constexpr std::string_view ANALYTIC_DATA_FILE_PATH = "analytic.data";
  static constexpr std::string_view BACKGROUND_FILE_PATH = "bg.data";
  static constexpr std::string_view SOUND_DATABASE_FILE_PATH = "Database/SoundDatabase";
  // Carries the "Assets/" root and an extension, while the two "Database/" addresses have neither,
  // so no common prefix or suffix can be added to all three.
  static constexpr std::string_view SOUNDMODE_DATA_FILE_PATH = "Assets/Configs/ModeSoundData.asset";
  static constexpr std::string_view BACKGROUND_DATABASE_FILE_PATH = "Database/BgDatabase";

  // Popup names in the popup database.
  static constexpr std::string_view POPUP_LOST_INTERNET_NAME = "LostInternetPopup";
  static constexpr std::string_view POPUP_SETTING_NAME = "SettingPopup";
  static constexpr std::string_view POPUP_BACKGROUND_NAME = "BackgroundPopup";
  // Spelled "BackGround" with a capital G, unlike "BackgroundPopup" above. Tidying the case would
  // make the lookup miss.
  static constexpr std::string_view POPUP_SELECTBACKGROUND_NAME = "SelectBackGroundUIPopup";
  static constexpr std::string_view POPUP_RATE_NAME = "RatePopup";
  static constexpr std::string_view COMMON_POPUP_NAME = "CommonMessagePopup";
  static constexpr std::string_view LANGUAGE_POPUP = "LanguagePopup";
  static constexpr std::string_view POPUP_ALERT_NAME = "AlertPopup";
  static constexpr std::string_view POPUP_BOMB_EXPLOSION_NAME = "BombExplosionPopup";
  static constexpr std::string_view POPUP_MINILOADING_NAME = "MiniLoadingPopup";
  static constexpr std::string_view POPUP_PREADS_NAME = "PreAdsPopup";

  // View ids.
  static constexpr std::string_view FIRST_VIEW_NAME = "FirstView";
  static constexpr std::string_view SELECT_GUN_VIEW_NAME = "SelectGunView";
  // The word order differs from the template address "Views/PreviewSelectItemView", so neither
  // string can be built from the other.
  static constexpr std::string_view SELECT_PREVIEW_VIEW_NAME = "SelectPreviewItemView";
  static constexpr std::string_view TASER_GAME_VIEW_NAME = "TaserGameView";
  static constexpr std::string_view WELCOME_VIEW_NAME = "WelcomeView";
  static constexpr std::string_view SELECT_MODE_VIEW_NAME = "SelectModeView";
  // The constant says BOOM but the id says "Bomb"; search for both spellings when tracing this
  // view.
  static constexpr std::string_view BOOM_GAME_VIEW_NAME = "BombGameView";
  static constexpr std::string_view GUN_GAME_VIEW_NAME = "GunGameView";
  static constexpr std::string_view HAIR_CLIPPER_GAME_VIEW_NAME = "HairClipperGameView";
  // This id is also the ending of "TaserGameView", "BombGameView", "GunGameView" and
  // "HairClipperGameView", so compare whole ids; a substring test would match those four too.
  static constexpr std::string_view GAME_VIEW_NAME = "GameView";

  // The UI tag of the object that parents every view.
  static constexpr std::string_view TAG_UI = "UI";
  static constexpr std::string_view TAG_NAME_MAIN = "Main";

  // View template addresses; two end in ".prefab" and five do not, exactly as the catalogue has them.
  static constexpr std::string_view PREFAB_WELCOME_VIEW = "Views/WelcomeView.prefab";
  static constexpr std::string_view PREFAB_SELECT_MODE = "Views/SelectModeView";
  static constexpr std::string_view PREFAB_BOMB_GAME_VIEW = "Views/BombGameView";
  static constexpr std::string_view PREFAB_GUN_GAME_VIEW = "Views/GunGameView";
  static constexpr std::string_view PREFAB_PREVIEW_SELECT_ITEM_VIEW = "Views/PreviewSelectItemView";
  // Prefixing the view id with "Views/" gives "Views/TaserGameView", which lacks the suffix and is
  // a different address. Use the constant instead of composing one.
  static constexpr std::string_view PREFAB_TASER_GAME_VIEW = "Views/TaserGameView.prefab";
  static constexpr std::string_view PREFAB_HAIRCLIPPER_GAME_VIEW = "Views/HairClipperGameView";

  // Localization terms.
  static constexpr std::string_view ADS_UNAVAIL_TITLE_TEXT = "key_ads_unavail";
  // A lookup key, not display text: shown without translation, the user would read
  // "key_try_again".
  static constexpr std::string_view ADS_UNAVAIL_MESSAGE_TEXT = "key_try_again";

  // Analytics events.
  static constexpr std::string_view EVENT_FIRST_OPEN_GAME = "first_loading_complete";
  static constexpr std::string_view EVENT_INTER_AD_ELIGIBLE = "af_inters_ad_eligible";
  static constexpr std::string_view EVENT_REWARD_AD_ELIGIBLE = "af_rewarded_ad_eligible";
  // Analytics back ends group events by exact name, so renaming one starts a new series and leaves
  // the old counts under the old name.
  static constexpr std::string_view EVENT_OPEN_SCENE = "open_scene";
  static constexpr std::string_view EVENT_RATE_GAME = "rate_game";
  static constexpr std::string_view EVENT_LOADING = "loading";
  static constexpr std::string_view EVENT_OPEN_CATEGORY = "open_category";
  static constexpr std::string_view EVENT_SWITCH_FRAME = "switch_frame";
  static constexpr std::string_view EVENT_PLAY_CONTENT = "play_content";
  // Reported by the launch after the session it describes, from the snapshot that GameSingleton
  // has written on pause.
  static constexpr std::string_view EVENT_END_SESSION = "end_session";
  static constexpr std::string_view EVENT_SETTINGS_CHANGE = "settings_change";

  // Analytics parameters; the case of each key is part of it ("name" and "Name" are two keys).
  static constexpr std::string_view PARAM_NAME = "name";
  static constexpr std::string_view PARAM_STAR = "star";
  static constexpr std::string_view PARAM_TIME = "time";
  static constexpr std::string_view PARAM_SESSION = "Session";
  static constexpr std::string_view PARAM_RD = "RD";
  static constexpr std::string_view PARAM_AD_INTER = "Ad_Inter";
  static constexpr std::string_view PARAM_PLACEMENT = "Placement";
  static constexpr std::string_view PARAM_COUNT = "Count";
  static constexpr std::string_view PARAM_CATEGORY_NAME = "Category_name";
  static constexpr std::string_view PARAM_FRAME_NAME = "Name";
  static constexpr std::string_view PARAM_CONTENT_NAME = "Content_name";
  static constexpr std::string_view PARAM_TOTAL_CONTENT = "Total_content";
  static constexpr std::string_view PARAM_TOTAL_PLAY = "Total_play";
  // Differs from PARAM_TIME ("time") by case alone. Swapping the two still compiles and files the
  // value under the other key.
  static constexpr std::string_view PARAM_SESSION_TIME = "Time";
  static constexpr std::string_view PARAM_LANGUAGE = "Language";

  // Preferences keys.
  static constexpr std::string_view GUN_BG_INDEX_KEY = "gun_bg_index_key";
  // Stored on the device under this exact text, so after a rename the old value stays behind
  // unread.
  static constexpr std::string_view BG_POPUP_SCROLL_NORM_KEY = "bg_popup_scroll_norm";
  static constexpr std::string_view BG_SELECT_UI_SCROLL_NORM_KEY = "bg_select_ui_scroll_norm";

  // Remote-configuration keys.
  static constexpr std::string_view RK_SHOW_OPEN_ADS = "show_open_ads";
  // Contains the whole of "show_open_ads", yet is a separate entry; a prefix match would confuse
  // the two. The same holds for "inter_home" and "inter_home_category".
  static constexpr std::string_view RK_SHOW_OPEN_ADS_FIRST_OPEN = "show_open_ads_first_open";
  static constexpr std::string_view RK_INTER_HOME = "inter_home";
  static constexpr std::string_view RK_INTER_WELCOME = "inter_welcome";
  static constexpr std::string_view RK_INTER_HOME_CATEGORY = "inter_home_category";
  static constexpr std::string_view RK_INTER_INGAME_CATEGORY = "inter_ingame_category";
  static constexpr std::string_view RK_INTER_INGAME = "inter_ingame";
  static constexpr std::string_view RK_INTER_CHARGE_INGAME = "inter_charge_ingame";
  // The key is shorter than the constant's name suggests, so take it from here and do not derive
  // it from the name.
  static constexpr std::string_view RK_INTER_TASER_CONTENT_SWITCH = "inter_taser";
  static constexpr std::string_view RK_INTER_CLIPPER_CONTENT_SWITCH = "inter_clipper";
  static constexpr std::string_view RK_NATIVE_HOME = "native_home";
  static constexpr std::string_view RK_NATIVE_CATEGORY = "native_category";
  static constexpr std::string_view RK_NATIVE_INGAME = "native_ingame";
  static constexpr std::string_view RK_NATIVE_WELCOMEBACK = "native_welcomeback";
  static constexpr std::string_view RK_NATIVE_RECHARGE = "native_recharge";
  static constexpr std::string_view RK_NATIVE_LANGUAGE = "native_language";
  static constexpr std::string_view RK_NATIVE_SETTING = "native_setting";
  // Begins with "show_", so a filter on the "native_" prefix passes over it.
  static constexpr std::string_view RK_SHOW_FULLSCREEN_NATIVE = "show_fullscreen_native_after_inter";
};

}  // namespace quelmar

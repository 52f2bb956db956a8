#pragma once
// The localization terms that the scene templates put on their labels, so that a template and the
// translations file cannot drift apart unnoticed (every term here must be in translations.json).

#include <array>
#include <string_view>

namespace content {

struct TermKeys {
  // Mode names: primary terms of the mode tiles, the item tiles and the item list title.
  static constexpr std::string_view MODE_STUN_GUN = "Stun gun";
  static constexpr std::string_view MODE_GUN = "Reality Gun";
  static constexpr std::string_view MODE_BOMB = "Time bomb";
  static constexpr std::string_view MODE_HAIR_CLIPPER = "Hair clipper";

  // Secondary terms: their texts are the font material addresses of each language.
  static constexpr std::string_view FONT_HOME_STUN_GUN = "home_taser_gun";
  static constexpr std::string_view FONT_HOME_GUN = "home_real_gun";
  static constexpr std::string_view FONT_HOME_BOMB = "home_time_bomb";
  static constexpr std::string_view FONT_HOME_HAIR_CLIPPER = "home_hair_cut";
  static constexpr std::string_view FONT_ITEM_STUN_GUN = "Item_select_stun_gun";
  static constexpr std::string_view FONT_ITEM_GUN = "Item_select_reality_gun";
  static constexpr std::string_view FONT_ITEM_BOMB = "Item_select_time_bomb";
  static constexpr std::string_view FONT_ITEM_HAIR_CLIPPER = "Item_select_hair_cut";

  // Loading screen (the word before the percentage) and the small loading popup.
  static constexpr std::string_view LOADING = "key_loading";
  static constexpr std::string_view PLEASE_WAIT = "key_please_wait";

  // Language popup.
  static constexpr std::string_view LANGUAGE = "key_language";
  static constexpr std::string_view CHOOSE_LANGUAGE = "key_choose_language";
  static constexpr std::string_view NEXT = "key_next";

  // Welcome view and mode selection.
  static constexpr std::string_view WELCOME_BACK = "key_welcome_back";
  static constexpr std::string_view WELCOME_MESSAGE = "key_welcome_message";
  static constexpr std::string_view START = "key_start";
  static constexpr std::string_view CHOOSE_MODE = "key_choose_mode";

  // Settings popup.
  static constexpr std::string_view SETTINGS = "key_settings";
  static constexpr std::string_view PRIVACY_POLICY = "key_privacy_policy";
  static constexpr std::string_view SHARE = "key_share";
  static constexpr std::string_view CLOSE = "key_close";

  // Lost-connection popup.
  static constexpr std::string_view NO_INTERNET = "key_no_internet";
  static constexpr std::string_view NO_INTERNET_MESSAGE = "key_no_internet_message";
  static constexpr std::string_view OPEN_SETTINGS = "key_open_settings";

  // Message and alert popups; the first two are the app's ad-unavailable texts.
  static constexpr std::string_view ADS_UNAVAILABLE_TITLE = "key_ads_unavail";
  static constexpr std::string_view ADS_UNAVAILABLE_MESSAGE = "key_try_again";
  static constexpr std::string_view OK = "key_ok";
  static constexpr std::string_view CANCEL = "key_cancel";

  // Gun screen (fire-mode toggles, reload overlay) and the background picker.
  static constexpr std::string_view FIRE_SINGLE = "key_fire_single";
  static constexpr std::string_view FIRE_BURST = "key_fire_burst";
  static constexpr std::string_view FIRE_AUTO = "key_fire_auto";
  static constexpr std::string_view FIRE_SHAKE = "key_fire_shake";
  static constexpr std::string_view SWIPE_TO_RELOAD = "key_swipe_to_reload";
  static constexpr std::string_view RELOADING = "key_reloading";
  static constexpr std::string_view EMPTY_SWIPE_TO_RELOAD = "key_empty_swipe_to_reload";
  static constexpr std::string_view FULLSCREEN = "key_fullscreen";
  static constexpr std::string_view BACKGROUND = "key_background";
  static constexpr std::string_view CHOOSE_BACKGROUND = "key_choose_background";

  // Taser screen.
  static constexpr std::string_view HOLD_TO_ZAP = "key_hold_to_zap";
  static constexpr std::string_view OUT_OF_ENERGY = "key_out_of_energy";
  static constexpr std::string_view RECHARGE = "key_recharge";

  // Hair clipper screen; DELAY_SECONDS takes the number of seconds as {0}.
  static constexpr std::string_view DELAY = "key_delay";
  static constexpr std::string_view DELAY_SECONDS = "key_delay_seconds";
  static constexpr std::string_view OFF = "key_off";
  static constexpr std::string_view LOOP = "key_loop";
  static constexpr std::string_view STOP = "key_stop";

  // Bomb screen and explosion popup.
  static constexpr std::string_view BOMB_TUTORIAL = "key_bomb_tutorial";
  static constexpr std::string_view BOOM = "key_boom";
  static constexpr std::string_view PLAY_AGAIN = "key_play_again";

  // Reminder notifications: these prefixes followed by a title index 0 to 9.
  static constexpr std::string_view NOTIFICATION_TITLE_PREFIX = "noti_title_";
  static constexpr std::string_view NOTIFICATION_MESSAGE_PREFIX = "noti_message_";
  static constexpr int NOTIFICATION_TITLE_COUNT = 10;

  static constexpr std::array<std::string_view, 8> FONT_TERMS = {
      FONT_HOME_STUN_GUN, FONT_HOME_GUN, FONT_HOME_BOMB, FONT_HOME_HAIR_CLIPPER,
      FONT_ITEM_STUN_GUN, FONT_ITEM_GUN, FONT_ITEM_BOMB, FONT_ITEM_HAIR_CLIPPER,
  };

  // Every fixed term above (the notification terms are built from their prefixes).
  static constexpr std::array<std::string_view, 53> FIXED_TERMS = {
      MODE_STUN_GUN,
      MODE_GUN,
      MODE_BOMB,
      MODE_HAIR_CLIPPER,
      FONT_HOME_STUN_GUN,
      FONT_HOME_GUN,
      FONT_HOME_BOMB,
      FONT_HOME_HAIR_CLIPPER,
      FONT_ITEM_STUN_GUN,
      FONT_ITEM_GUN,
      FONT_ITEM_BOMB,
      FONT_ITEM_HAIR_CLIPPER,
      LOADING,
      PLEASE_WAIT,
      LANGUAGE,
      CHOOSE_LANGUAGE,
      NEXT,
      WELCOME_BACK,
      WELCOME_MESSAGE,
      START,
      CHOOSE_MODE,
      SETTINGS,
      PRIVACY_POLICY,
      SHARE,
      CLOSE,
      NO_INTERNET,
      NO_INTERNET_MESSAGE,
      OPEN_SETTINGS,
      ADS_UNAVAILABLE_TITLE,
      ADS_UNAVAILABLE_MESSAGE,
      OK,
      CANCEL,
      FIRE_SINGLE,
      FIRE_BURST,
      FIRE_AUTO,
      FIRE_SHAKE,
      SWIPE_TO_RELOAD,
      RELOADING,
      EMPTY_SWIPE_TO_RELOAD,
      FULLSCREEN,
      BACKGROUND,
      CHOOSE_BACKGROUND,
      HOLD_TO_ZAP,
      OUT_OF_ENERGY,
      RECHARGE,
      DELAY,
      DELAY_SECONDS,
      OFF,
      LOOP,
      STOP,
      BOMB_TUTORIAL,
      BOOM,
      PLAY_AGAIN,
  };
};

}  // namespace content

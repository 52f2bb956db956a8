#pragma once
// The catalogue addresses of the UI pictures the screens use (made by the asset generator). Buttons,
// panels and rows are drawn in their own colours: give them a white tint.

#include <string_view>

namespace content::sprites {

// The night-city backdrop of the launch screens (the first gun screen background, full screen).
inline constexpr std::string_view BACKGROUND =
    "Assets/Sprites/Gameplay/Gun/BackGrounds/Other_Gameplay_Gun_Background1.jpg";
// The emblem with the word mark (loading), and with the tagline too (welcome).
inline constexpr std::string_view LOGO = "Assets/Sprites/UI/Loading/Logo.png";
inline constexpr std::string_view TITLE = "Assets/Sprites/UI/Welcome/Title.png";
inline constexpr std::string_view LOADING_BAR_FRAME = "Assets/Sprites/UI/Loading/LoadingBar_Frame.png";
inline constexpr std::string_view LOADING_BAR_FILL = "Assets/Sprites/UI/Loading/LoadingBar_Fill.png";

// Light cards with a dark outline.
inline constexpr std::string_view PANEL = "Assets/Sprites/UI/Popup/Panel.png";
inline constexpr std::string_view PANEL_SMALL = "Assets/Sprites/UI/Popup/Panel_Small.png";
inline constexpr std::string_view PANEL_HEADER = "Assets/Sprites/UI/Popup/Panel_Header.png";

inline constexpr std::string_view BUTTON_PILL = "Assets/Sprites/UI/Buttons/Button_Pill_Orange.png";
inline constexpr std::string_view BUTTON_PILL_ORANGE = BUTTON_PILL;
inline constexpr std::string_view BUTTON_PILL_GREEN = "Assets/Sprites/UI/Buttons/Button_Pill_Green.png";
inline constexpr std::string_view BUTTON_PILL_BLUE = "Assets/Sprites/UI/Buttons/Button_Pill_Blue.png";
inline constexpr std::string_view BUTTON_PILL_RED = "Assets/Sprites/UI/Buttons/Button_Pill_Red.png";
inline constexpr std::string_view BUTTON_ROUND = "Assets/Sprites/UI/Buttons/Button_Round_Blue.png";
inline constexpr std::string_view BUTTON_ROUND_BLUE = BUTTON_ROUND;
inline constexpr std::string_view BUTTON_ROUND_RED = "Assets/Sprites/UI/Buttons/Button_Round_Red.png";
inline constexpr std::string_view BUTTON_ROUND_GREEN = "Assets/Sprites/UI/Buttons/Button_Round_Green.png";

// White glyphs with a dark outline, for round buttons.
inline constexpr std::string_view ICON_BACK = "Assets/Sprites/UI/Icons/Icon_Back.png";
inline constexpr std::string_view ICON_NEXT = "Assets/Sprites/UI/Icons/Icon_Next.png";
inline constexpr std::string_view ICON_SETTINGS = "Assets/Sprites/UI/Icons/Icon_Settings.png";
inline constexpr std::string_view ICON_CLOSE = "Assets/Sprites/UI/Icons/Icon_Close.png";
inline constexpr std::string_view ICON_CHECK = "Assets/Sprites/UI/Icons/Icon_Check.png";
inline constexpr std::string_view ICON_LANGUAGE = "Assets/Sprites/UI/Icons/Icon_Language.png";
inline constexpr std::string_view ICON_RELOAD = "Assets/Sprites/UI/Icons/Icon_Reload.png";
// The lost-connection popup shows the globe; the small loading popup turns the reload arrows.
inline constexpr std::string_view ICON_NO_WIFI = ICON_LANGUAGE;
inline constexpr std::string_view SPINNER = ICON_RELOAD;

inline constexpr std::string_view CHECK_ON = "Assets/Sprites/UI/Common/Check_On.png";
inline constexpr std::string_view CHECK_OFF = "Assets/Sprites/UI/Common/Check_Off.png";
inline constexpr std::string_view LANGUAGE_ITEM = "Assets/Sprites/UI/Language/Language_Item_Background.png";
inline constexpr std::string_view LANGUAGE_ITEM_SELECTED = "Assets/Sprites/UI/Language/Language_Item_Selected.png";

}  // namespace content::sprites

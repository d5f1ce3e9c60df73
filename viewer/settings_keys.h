#pragma once

// The map of the viewer's settings file (Zelk.INI): every section and key
// name, in one place. Each module reads and writes only its own keys.

#include <string_view>

namespace viewer::keys {

// The site addresses and the start page (main window).
inline constexpr std::u16string_view kZelkcfg = u"Zelkcfg";
inline constexpr std::u16string_view kZelkurl = u"Zelkurl";
inline constexpr std::u16string_view kOrvanespotURL = u"OrvanespotURL";
inline constexpr std::u16string_view kLastURL = u"LastURL";
inline constexpr std::u16string_view kMeronLink = u"Meron_Link";
// Announcements, in Zelkcfg.
inline constexpr std::u16string_view kLastMSG = u"LastMSG";
// The Last-N list, in Zelkcfg: N and the two column-width sets (key + column).
inline constexpr std::u16string_view kLastQty = u"LastQty";
inline constexpr std::u16string_view kColWidth = u"ColWidth";
inline constexpr std::u16string_view kColWidthEng = u"ColWidthEng";
// The Last-N frame's show/hide item.
inline constexpr std::u16string_view kHLwindow = u"HLwindow";
inline constexpr std::u16string_view kHLwindowon = u"HLwindowon";
// The logbook transfer's code check.
inline constexpr std::u16string_view kHLcodeCHKwindow = u"HLcodeCHKwindow";
inline constexpr std::u16string_view kCodeCheck = u"CodeCheck";
// Where the roadside data are (the logbook's location is the logbook access's, peers/logbook/logbook_access.h).
inline constexpr std::u16string_view kHAMLOGpos = u"HAMLOGpos";
inline constexpr std::u16string_view kRoadsideData = u"道の駅データ";
inline constexpr std::u16string_view kMichiName = u"MichiName";
inline constexpr std::u16string_view kToRemarks = u"toRemarks";
// The update sound.
inline constexpr std::u16string_view kWWWBeep = u"WWWBeep";
inline constexpr std::u16string_view kWWWBeepon = u"WWWBeepon";
// The main window's placement (keys: the prefix and Top, Left, Width,
// Height) and its always-on-top switch.
inline constexpr std::u16string_view kWWWPOS = u"WWWPOS";
inline constexpr std::u16string_view kWWWWinpos = u"WWWWinpos";
// The subsidiary pages' window placement (section and key prefix).
inline constexpr std::u16string_view kSubWWWPOS = u"subWWWPOS";
// Sound files and the audio CD.
inline constexpr std::u16string_view kWAVPOS = u"WAVPOS";
inline constexpr std::u16string_view kWAVFPOS5 = u"WAVFPOS5";
inline constexpr std::u16string_view kSpecialSound = u"SpecialSound";
inline constexpr std::u16string_view kCDTrack = u"CDTrack";
inline constexpr std::u16string_view kCDSound = u"CDSound";
// The watch and its alerts.
inline constexpr std::u16string_view kMailConfig = u"MailConfig";
inline constexpr std::u16string_view kListChk = u"ListChk";
inline constexpr std::u16string_view kSoundloop = u"Soundloop";
inline constexpr std::u16string_view kChkout = u"Chkout";
// Where the watch-hit window was closed, in WWWPOS.
inline constexpr std::u16string_view kMsgPOSTop = u"MsgPOSTop";
inline constexpr std::u16string_view kMsgPOSLeft = u"MsgPOSLeft";
// The mode-name table (keys Mode1 … Mode10).
inline constexpr std::u16string_view kModecfg = u"Modecfg";
inline constexpr std::u16string_view kModePrefix = u"Mode";
// The radio's rig daemon: section "Rigctld" (RigOn, RigHost, RigPort,
// RigMode), named once in peers/rig/rig_settings.h for both programs.

}  // namespace viewer::keys

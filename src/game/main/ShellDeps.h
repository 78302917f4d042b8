/*
 * Turns the presence of each manager's .cpp file into a HAVE_ macro of 1 or 0 and includes the
 * matching header only when the source is found. Each macro is defined either way, so users must
 * test its value with #if; #ifdef would be true even for an absent manager.
 */
#pragma once
// The managers of the shell's neighbours, used where they are present in the tree (their
// sources come in with their own work).
#if __has_include("game/system/MySqlLite.cpp")
#include "game/system/MySqlLite.h"
#define HAVE_MY_SQL_LITE 1
#else
#define HAVE_MY_SQL_LITE 0
#endif
#if __has_include("game/system/SoundMaster.cpp")
#include "game/system/SoundMaster.h"
// The system folder is tried first; a copy in lib counts only when this one is absent.
#define HAVE_SOUND_MASTER 1
#elif __has_include("game/lib/SoundMaster.cpp")
#include "game/lib/SoundMaster.h"
#define HAVE_SOUND_MASTER 1
#else
#define HAVE_SOUND_MASTER 0
#endif
#if __has_include("game/lib/SoundDG.cpp")
#include "game/lib/SoundDG.h"
// Here lib comes first, the reverse of SoundMaster above.
#define HAVE_SOUND_DG 1
#elif __has_include("game/system/SoundDG.cpp")
#include "game/system/SoundDG.h"
#define HAVE_SOUND_DG 1
#else
#define HAVE_SOUND_DG 0
#endif
#if __has_include("game/system/MyClickManager.cpp")
#include "game/system/MyClickManager.h"
#define HAVE_MY_CLICK_MANAGER 1
#else
#define HAVE_MY_CLICK_MANAGER 0
#endif
#if __has_include("game/system/ButtonManager.cpp")
#include "game/system/ButtonManager.h"
#define HAVE_BUTTON_MANAGER 1
#else
#define HAVE_BUTTON_MANAGER 0
#endif
#if __has_include("game/lib/Pro.cpp")
#include "game/lib/Pro.h"
#define HAVE_PRO 1
#else
#define HAVE_PRO 0
#endif
#if __has_include("game/lib/Tables.cpp")
#include "game/lib/Tables.h"
#define HAVE_TABLES 1
#else
#define HAVE_TABLES 0
#endif
#if __has_include("game/lib/TextManager.cpp")
#include "game/lib/TextManager.h"
#define HAVE_TEXT_MANAGER 1
#else
#define HAVE_TEXT_MANAGER 0
#endif
#if __has_include("game/lib/BitmapDataMaster.cpp")
#include "game/lib/BitmapDataMaster.h"
#define HAVE_BITMAP_DATA_MASTER 1
#else
#define HAVE_BITMAP_DATA_MASTER 0
#endif
#if __has_include("game/system/MyFireBase.cpp")
#include "game/system/MyFireBase.h"
#define HAVE_MY_FIRE_BASE 1
#else
#define HAVE_MY_FIRE_BASE 0
#endif
#if __has_include("game/pop/DataIkouPop.cpp")
#include "game/pop/DataIkouPop.h"
#define HAVE_DATA_IKOU_POP 1
#else
// The check is made anew in each file that includes this header, so adding or removing a source
// takes effect only once those files are recompiled.
#define HAVE_DATA_IKOU_POP 0
#endif

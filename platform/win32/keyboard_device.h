// The buffered keyboard device: an input object that lists the attached
// devices, a keyboard device made from a listed device's id, used while
// acquired. While acquired, every key transition is queued in the
// device's buffer as an item {key code, 0x80 for a press, time in ms,
// sequence number}; a full buffer drops later items and the next read
// reports the overflow. A device with the foreground level loses its
// acquisition when the window leaves the foreground.
#pragma once

#include <cstdint>

#include "platform/win32/window.h"

struct keydev_input;
struct keydev_device;

enum keydev_result : int32_t {
    KEYDEV_OK = 0,
    KEYDEV_BUFFER_OVERFLOW = 1,  // success; items were dropped
    KEYDEV_ERR_GENERIC = int32_t(0x8A020001),
    KEYDEV_ERR_INVALID_PARAMS = int32_t(0x8A020002),
    KEYDEV_ERR_NOT_FOUND = int32_t(0x8A020003),
    KEYDEV_ERR_NOT_ACQUIRED = int32_t(0x8A020004),
    KEYDEV_ERR_INPUT_LOST = int32_t(0x8A020005),
    KEYDEV_ERR_ACQUIRED = int32_t(0x8A020006),  // no change of settings while acquired
    KEYDEV_ERR_OTHER_HAS_PRIORITY = int32_t(0x8A020007),
    KEYDEV_ERR_OLD_VERSION = int32_t(0x8A020008),
};

inline bool keydev_succeeded(int32_t result) { return result >= 0; }

constexpr uint32_t KEYDEV_VERSION = 0x0300;

// Device types (low byte of keydev_instance::type).
constexpr uint32_t KEYDEV_TYPE_DEVICE = 1;
constexpr uint32_t KEYDEV_TYPE_MOUSE = 2;
constexpr uint32_t KEYDEV_TYPE_KEYBOARD = 3;
constexpr uint32_t KEYDEV_TYPE_JOYSTICK = 4;

struct keydev_id {
    uint8_t bytes[16];
};
bool operator==(const keydev_id& a, const keydev_id& b);

struct keydev_instance {
    keydev_id instance;
    keydev_id product;
    uint32_t type;  // low byte: the type, next byte: subtype
    char name[64];
};

constexpr int KEYDEV_ENUM_STOP = 0;
constexpr int KEYDEV_ENUM_CONTINUE = 1;
using keydev_enum_callback = int (*)(const keydev_instance* device, void* context);

// Enumeration flags.
constexpr uint32_t KEYDEV_ENUM_ATTACHED_ONLY = 0x01;

// Cooperative levels.
constexpr uint32_t KEYDEV_COOP_EXCLUSIVE = 0x01;
constexpr uint32_t KEYDEV_COOP_NONEXCLUSIVE = 0x02;
constexpr uint32_t KEYDEV_COOP_FOREGROUND = 0x04;
constexpr uint32_t KEYDEV_COOP_BACKGROUND = 0x08;

// The data format of a keyboard: 256 key bytes.
struct keydev_data_format {
    uint32_t size;
    uint32_t object_count;
};
extern const keydev_data_format keydev_keyboard_format;

// One buffered transition (16 bytes).
struct keydev_item {
    uint32_t offset;  // key code
    uint32_t data;    // bit 7: pressed
    uint32_t time_ms;
    uint32_t sequence;
};

int32_t keydev_create(win32_instance instance, uint32_t version, keydev_input** input);
void keydev_release(keydev_input* input);
// Calls back for each device of the type (0: all types).
int32_t keydev_enum_devices(keydev_input* input, uint32_t type, keydev_enum_callback callback, void* context,
                            uint32_t flags);
int32_t keydev_create_device(keydev_input* input, const keydev_id& product, keydev_device** device);
void keydev_release_device(keydev_device* device);
int32_t keydev_set_cooperative_level(keydev_device* device, win32_window* window, uint32_t flags);
int32_t keydev_set_data_format(keydev_device* device, const keydev_data_format* format);
int32_t keydev_set_buffer_size(keydev_device* device, uint32_t items);
// A foreground device is acquired only while its window is in the
// foreground (KEYDEV_ERR_OTHER_HAS_PRIORITY otherwise).
int32_t keydev_acquire(keydev_device* device);
int32_t keydev_unacquire(keydev_device* device);
// Moves up to *count items from the buffer into items (oldest first);
// *count becomes the number moved. A program that reads its device waits
// for keys: when the headless host's input has ended and its grace has
// passed with nothing left in the buffer, the run ends there (status 3).
int32_t keydev_get_data(keydev_device* device, uint32_t item_size, keydev_item* items, uint32_t* count,
                        uint32_t flags);
// The program's answer to whether it runs on without the user: it plays
// its keys back from a recording, or goes on to or from one by itself
// (null: never). While it does, a headless run whose key script has ended
// goes on; once it stops, the run has its grace again before it ends as
// one that waits for keys in vain.
void keydev_set_replay_query(bool (*replaying)());

// ---- Switches for tests ----------------------------------------------------

// The devices the system lists (default: a mouse, then one keyboard).
void keydev_set_attached(const keydev_instance* devices, int count);
// The device loses its input (as when another program took it over):
// it is no longer acquired and the next read reports the loss.
void keydev_lose_input();

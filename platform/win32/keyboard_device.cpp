// The buffered keyboard device.
#include <algorithm>
#include <cstring>

#include "platform/win32/win32_state.h"

// Turns the host's key events into per-device queues that the program reads when it likes.
// keydev_receive offers each event to every device, and keydev_get_data polls and then drains one
// queue. A device needs a window with its cooperative level and a data format before
// keydev_acquire accepts it, and those settings are refused while it is acquired. Losing the input
// clears the acquisition and leaves a flag that the next read reports. The system state owns the
// input objects, and each of these owns its devices.
const keydev_data_format keydev_keyboard_format = {sizeof(keydev_data_format), 256};

bool operator==(const keydev_id& a, const keydev_id& b)
{
    return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0;
}

namespace {

// Puts the same number in byte 0 of both ids; byte 15 sets the product id apart from the instance
// id.
keydev_instance make_instance(uint32_t type, uint8_t id, const char* name)
{
    keydev_instance d{};
    d.type = type;
    d.instance.bytes[0] = id;
    d.product.bytes[0] = id;
    d.product.bytes[15] = 0x4B;
    // Copies at most 63 characters; the zeroed struct supplies the terminator.
    std::strncpy(d.name, name, sizeof d.name - 1);
    return d;
}

template <typename F> void for_each_device(F f)
{
    for (auto& input : win32_state().inputs)
        for (auto& device : input->devices)
            f(*device);
}

// A device without the foreground level passes whatever window is in front.
bool foreground_ok(const keydev_device& d)
{
    if (!(d.cooperative_level & KEYDEV_COOP_FOREGROUND))
        return true;
    return d.window && win32_get_foreground_window() == d.window;
}

}  // namespace

void keydev_set_attached(const keydev_instance* devices, int count)
{
    win32_system& s = win32_state();
    s.attached_devices.clear();
    // A negative count brings back the default pair and ignores the pointer, while a count of 0
    // leaves no device attached.
    if (count < 0) {
        s.attached_devices.push_back(make_instance(KEYDEV_TYPE_MOUSE | 0x100, 1, "Mouse"));
        s.attached_devices.push_back(make_instance(KEYDEV_TYPE_KEYBOARD | 0x400, 2, "Keyboard"));
        return;
    }
    s.attached_devices.assign(devices, devices + count);
}

int32_t keydev_create(win32_instance, uint32_t version, keydev_input** input)
{
    *input = nullptr;
    int32_t code;
    if (win32_call_fails("keydev_create", code))
        return code;
    if (version > KEYDEV_VERSION)
        return KEYDEV_ERR_OLD_VERSION;
    win32_system& s = win32_state();
    s.inputs.push_back(std::make_unique<keydev_input>());
    *input = s.inputs.back().get();
    return KEYDEV_OK;
}

void keydev_release(keydev_input* input)
{
    // The input owns its devices, so they are destroyed with it and pointers to them must not be
    // used afterwards.
    std::erase_if(win32_state().inputs,
                  [&](const std::unique_ptr<keydev_input>& i) { return i.get() == input; });
}

int32_t keydev_enum_devices(keydev_input* input, uint32_t type, keydev_enum_callback callback, void* context,
                            uint32_t)
{
    int32_t code;
    if (win32_call_fails("keydev_enum_devices", code))
        return code;
    if (!input || !callback)
        return KEYDEV_ERR_INVALID_PARAMS;
    // A copy: the callback may change nothing of the list it walks.
    const std::vector<keydev_instance> devices = win32_state().attached_devices;
    for (const keydev_instance& device : devices) {
        // Only the low byte is compared: the default keyboard's type is 0x403, which matches a
        // request for type 3.
        if (type != 0 && (device.type & 0xFF) != type)
            continue;
        if (callback(&device, context) == KEYDEV_ENUM_STOP)
            break;
    }
    return KEYDEV_OK;
}

int32_t keydev_create_device(keydev_input* input, const keydev_id& product, keydev_device** device)
{
    *device = nullptr;
    int32_t code;
    if (win32_call_fails("keydev_create_device", code))
        return code;
    if (!input)
        return KEYDEV_ERR_INVALID_PARAMS;
    const auto& attached = win32_state().attached_devices;
    const auto found = std::find_if(attached.begin(), attached.end(),
                                    [&](const keydev_instance& d) { return d.product == product; });
    // Creation goes by product id, and a listed mouse is refused just like an unknown id.
    if (found == attached.end() || (found->type & 0xFF) != KEYDEV_TYPE_KEYBOARD)
        return KEYDEV_ERR_NOT_FOUND;
    auto made = std::make_unique<keydev_device>();
    made->product = product;
    input->devices.push_back(std::move(made));
    *device = input->devices.back().get();
    return KEYDEV_OK;
}

void keydev_release_device(keydev_device* device)
{
    for (auto& input : win32_state().inputs)
        std::erase_if(input->devices,
                      [&](const std::unique_ptr<keydev_device>& d) { return d.get() == device; });
}

int32_t keydev_set_cooperative_level(keydev_device* device, win32_window* window, uint32_t flags)
{
    int32_t code;
    if (win32_call_fails("keydev_set_cooperative_level", code))
        return code;
    // Comparing the two bools as unequal demands exactly one flag of the pair. Flags 0x06
    // (nonexclusive, foreground) pass; 0x07 names both exclusive and nonexclusive and fails.
    const bool one_of_exclusive =
        bool(flags & KEYDEV_COOP_EXCLUSIVE) != bool(flags & KEYDEV_COOP_NONEXCLUSIVE);
    const bool one_of_ground = bool(flags & KEYDEV_COOP_FOREGROUND) != bool(flags & KEYDEV_COOP_BACKGROUND);
    if (!device || !window || !one_of_exclusive || !one_of_ground)
        return KEYDEV_ERR_INVALID_PARAMS;
    if (device->acquired)
        return KEYDEV_ERR_ACQUIRED;
    device->window = window;
    device->cooperative_level = flags;
    return KEYDEV_OK;
}

int32_t keydev_set_data_format(keydev_device* device, const keydev_data_format* format)
{
    int32_t code;
    if (win32_call_fails("keydev_set_data_format", code))
        return code;
    // The format is recognised by its address, so a copy with equal values is refused.
    if (!device || format != &keydev_keyboard_format)
        return KEYDEV_ERR_INVALID_PARAMS;
    if (device->acquired)
        return KEYDEV_ERR_ACQUIRED;
    device->format_set = true;
    return KEYDEV_OK;
}

int32_t keydev_set_buffer_size(keydev_device* device, uint32_t items)
{
    int32_t code;
    if (win32_call_fails("keydev_set_buffer_size", code))
        return code;
    if (!device)
        return KEYDEV_ERR_INVALID_PARAMS;
    if (device->acquired)
        return KEYDEV_ERR_ACQUIRED;
    // With a size of 0 no transition is ever queued, and each one only marks an overflow.
    device->buffer_size = items;
    return KEYDEV_OK;
}

int32_t keydev_acquire(keydev_device* device)
{
    int32_t code;
    if (win32_call_fails("keydev_acquire", code))
        return code;
    if (!device || !device->format_set || !device->window)
        return KEYDEV_ERR_INVALID_PARAMS;
    if (!foreground_ok(*device))
        return KEYDEV_ERR_OTHER_HAS_PRIORITY;
    // Acquiring again while acquired succeeds and keeps the queued items; only a fresh acquisition
    // starts clean. The sequence counter is not reset.
    if (!device->acquired) {
        device->acquired = true;
        device->input_lost = false;
        device->overflowed = false;
        device->buffer.clear();
        std::memset(device->down, 0, sizeof device->down);
    }
    return KEYDEV_OK;
}

int32_t keydev_unacquire(keydev_device* device)
{
    if (!device)
        return KEYDEV_ERR_INVALID_PARAMS;
    // The queue is left as it is, but reads are refused until the next acquisition, which clears
    // it.
    device->acquired = false;
    return KEYDEV_OK;
}

int32_t keydev_get_data(keydev_device* device, uint32_t item_size, keydev_item* items, uint32_t* count,
                        uint32_t)
{
    // *count is both request and answer, so it is saved before being zeroed; every early return
    // then reports no items.
    const uint32_t wanted = *count;
    *count = 0;
    int32_t code;
    if (win32_call_fails("keydev_get_data", code))
        return code;
    if (!device || item_size != sizeof(keydev_item) || (wanted > 0 && !items))
        return KEYDEV_ERR_INVALID_PARAMS;
    // Polling comes before the state checks, so that what it changes already counts for this read.
    win32_poll();
    if (device->acquired)
        win32_end_if_keys_never_come();
    // Tested before the acquired flag because a loss clears that flag too. The loss is reported
    // once; further reads give KEYDEV_ERR_NOT_ACQUIRED until the program acquires again.
    if (device->input_lost) {
        device->input_lost = false;
        return KEYDEV_ERR_INPUT_LOST;
    }
    if (!device->acquired)
        return KEYDEV_ERR_NOT_ACQUIRED;
    uint32_t n = 0;
    while (n < wanted && !device->buffer.empty()) {
        items[n++] = device->buffer.front();
        device->buffer.pop_front();
    }
    *count = n;
    // The items already moved are valid alongside this result, which counts as success and is
    // given once per overflow.
    if (device->overflowed) {
        device->overflowed = false;
        return KEYDEV_BUFFER_OVERFLOW;
    }
    return KEYDEV_OK;
}

void keydev_lose_input()
{
    for_each_device([](keydev_device& d) {
        if (d.acquired) {
            d.acquired = false;
            d.input_lost = true;
        }
    });
}

void keydev_receive(int code, bool pressed, uint32_t time_ms)
{
    for_each_device([&](keydev_device& d) {
        if (!d.acquired || !foreground_ok(d))
            return;
        const uint8_t key = uint8_t(code);
        // A press of a key already down is the keyboard's repeat: not a transition.
        if (pressed && d.down[key])
            return;
        // Updated even when the queue is full, so a dropped press is still known as held and its
        // repeats stay filtered.
        d.down[key] = pressed ? 1 : 0;
        if (d.buffer.size() >= d.buffer_size) {
            d.overflowed = true;
            return;
        }
        // A sequence number is taken only here, so dropped transitions leave no gap in the
        // numbering.
        d.buffer.push_back({key, pressed ? 0x80u : 0u, time_ms, d.sequence++});
    });
}

bool keydev_keys_buffered()
{
    bool buffered = false;
    // Counts items of devices that are no longer acquired too, since their queues stay until the
    // next acquisition.
    for_each_device([&buffered](const keydev_device& d) { buffered = buffered || !d.buffer.empty(); });
    return buffered;
}

void keydev_focus_lost()
{
    for_each_device([](keydev_device& d) {
        // Devices with the background level keep their acquisition when the focus goes.
        if (d.acquired && (d.cooperative_level & KEYDEV_COOP_FOREGROUND)) {
            d.acquired = false;
            d.input_lost = true;
        }
    });
}

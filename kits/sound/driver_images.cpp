// Drivers installed from their images, for the setup's installation
// tests: the hardware they address is checked through the program's
// probe; they play nothing.
#include <cstdio>
#include <memory>
#include <vector>

#include "kits/sound/driver_image.h"
#include "kits/sound/kit_state.h"

namespace {

// Installs driver records from images in memory, once the program's hooks have confirmed the
// hardware they need. The shared step parses the image, settles the I/O parameters and fills the
// settings; each install call then moves a new driver into the list for its kind, which owns it
// until it is uninstalled. The hooks are kept as a bare pointer, so they must stay alive while
// installs can run, and be set before an image that needs hardware is installed.
const ail_hardware_hooks* hardware = nullptr;

// Drivers installed from images, owned here until uninstalled.
std::vector<std::unique_ptr<ail_dig_driver>> image_dig_drivers;
std::vector<std::unique_ptr<ail_mdi_driver>> image_mdi_drivers;

bool uses_nothing(const ail_io_parms& io)
{
    return io.io_address == -1 && io.irq == -1 && io.dma_8_bit == -1 && io.dma_16_bit == -1;
}

// The parameters the driver works with, false when the hardware does not answer.
bool install(const void* bytes, int32_t size, driver_kind kind, const ail_io_parms* given, ail_ini& ini)
{
    sound_kit& k = kit();
    driver_image image;
    std::string error;
    if (!bytes || size <= 0 ||
        !driver_image_parse(static_cast<const uint8_t*>(bytes), static_cast<std::size_t>(size), image,
                            error)) {
        k.last_error = error.empty() ? "no driver image" : error;
        return false;
    }
    if (image.kind != kind) {
        k.last_error = "a driver of the other kind";
        return false;
    }
    ini = ail_ini{};
    std::snprintf(ini.device_name, sizeof ini.device_name, "%s", image.device_name.c_str());
    // Here -1 means a resource is not used, and an image without a readable configuration keeps
    // all four at -1.
    ail_io_parms needs{-1, -1, -1, -1, {0, 0, 0, 0}};
    if (image.io_configurations > 0 && image.first_io_known)
        needs = image.first_io;
    ini.io = needs;
    // Such a driver installs without any hooks, and the caller's parameters are then ignored.
    if (uses_nothing(needs))
        return true;
    if (!hardware || !hardware->probe) {
        k.last_error = "no sound hardware on this machine";
        return false;
    }
    // The probe is told to search only when the caller gave no parameters and the preference is
    // on; otherwise it gets 0.
    const bool search = !given && k.preferences[AIL_PREF_DETECT_HARDWARE] != 0;
    ail_io_parms io = given ? *given : needs;
    if (!hardware->probe(&io, &needs, search ? 1 : 0)) {
        k.last_error = "the sound hardware does not answer";
        return false;
    }
    // A resource the image does not need is reported as -1, whatever the caller or the probe put
    // there: a given 16-bit DMA of 5 becomes -1 if the image has -1.
    if (needs.io_address == -1)
        io.io_address = -1;
    if (needs.irq == -1)
        io.irq = -1;
    if (needs.dma_8_bit == -1)
        io.dma_8_bit = -1;
    if (needs.dma_16_bit == -1)
        io.dma_16_bit = -1;
    ini.io = io;
    return true;
}

// Destroys the driver if this list owns it; a null or unknown pointer changes nothing.
template <typename Driver> void forget(std::vector<std::unique_ptr<Driver>>& drivers, Driver* driver)
{
    for (auto it = drivers.begin(); it != drivers.end(); ++it)
        if (it->get() == driver) {
            drivers.erase(it);
            return;
        }
}

}  // namespace

void AIL_set_hardware_hooks(const ail_hardware_hooks* hooks) { hardware = hooks; }

HDIGDRIVER AIL_install_DIG_driver_image(const void* image, int32_t size, const ail_io_parms* io)
{
    ail_ini ini;
    if (!install(image, size, driver_kind::digital, io, ini))
        return nullptr;
    auto driver = std::make_unique<ail_dig_driver>();
    driver->ini = ini;
    // The list holds pointers, so a handle stays valid when the list grows or another driver is
    // erased.
    image_dig_drivers.push_back(std::move(driver));
    return image_dig_drivers.back().get();
}

HMDIDRIVER AIL_install_MDI_driver_image(const void* image, int32_t size, const ail_io_parms* io)
{
    ail_ini ini;
    if (!install(image, size, driver_kind::midi, io, ini))
        return nullptr;
    auto driver = std::make_unique<ail_mdi_driver>();
    driver->ini = ini;
    image_mdi_drivers.push_back(std::move(driver));
    return image_mdi_drivers.back().get();
}

void AIL_uninstall_DIG_driver(HDIGDRIVER driver) { forget(image_dig_drivers, driver); }

void AIL_uninstall_MDI_driver(HMDIDRIVER driver) { forget(image_mdi_drivers, driver); }

ail_io_parms AIL_DIG_driver_io(HDIGDRIVER driver)
{
    return driver ? driver->ini.io : ail_io_parms{-1, -1, -1, -1, {0, 0, 0, 0}};
}

ail_io_parms AIL_MDI_driver_io(HMDIDRIVER driver)
{
    return driver ? driver->ini.io : ail_io_parms{-1, -1, -1, -1, {0, 0, 0, 0}};
}

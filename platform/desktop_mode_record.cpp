/*
 * Keeps the desktop's screen configuration from before a mode change as an integer property on the
 * root window, with the process ids of the runs that hold a changed mode, so that several runs
 * share one record. The first run starts it and later runs join by adding their id. Each run that
 * leaves removes its id, and only the last one out deletes the property and gets the configuration
 * to put back. ServerGrab holds the server grabbed for its lifetime, so a read and the write after
 * it are not interleaved with other clients' requests.
 */
#include "platform/desktop_mode_record.h"

#include <X11/Xatom.h>
#include <algorithm>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {

constexpr char propertyName[] = "_QUILLOMB_DESKTOP_MODE";
constexpr long recordVersion = 1;
// Version, crtc, mode, x, y, rotation, width, height, widthMm, heightMm, output count; then the
// outputs, then the process ids of the runs that hold a changed mode.
constexpr size_t fixedFields = 11;
// Bounds the property read to 4096 32-bit items.
constexpr long maxRecordFields = 4096;

struct DesktopRecord {
    ScreenConfiguration desktop;
    std::vector<pid_t> holders;
};

// Signal 0 only tests that the process exists; EPERM means it exists under another user, so it
// counts as alive.
bool isAlive(pid_t pid) { return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM); }

Atom recordAtom(Display* display) { return XInternAtom(display, propertyName, False); }

std::vector<long> readFields(Display* display) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> fields;
    if (XGetWindowProperty(display, DefaultRootWindow(display), recordAtom(display), 0, maxRecordFields, False,
                           XA_INTEGER, &type, &format, &count, &remaining, &data) == Success &&
        type == XA_INTEGER && format == 32 && data) {
        // Xlib hands back format-32 data as C longs, even where long is 64 bits.
        const long* values = reinterpret_cast<const long*>(data);  // format 32 arrives as longs
        fields.assign(values, values + count);
    }
    if (data) XFree(data);
    return fields;
}

// False for a missing or damaged record.
bool parseRecord(const std::vector<long>& fields, DesktopRecord& record) {
    if (fields.size() < fixedFields || fields[0] != recordVersion) return false;
    const size_t outputs = static_cast<size_t>(fields[10]);
    // The output count must fit in the fields after the fixed eleven; with 13 fields at most 2
    // outputs are allowed, and any fields beyond the outputs are holder ids.
    if (outputs > fields.size() - fixedFields) return false;
    ScreenConfiguration& d = record.desktop;
    d.crtc = RRCrtc(fields[1]);
    d.mode = RRMode(fields[2]);
    d.x = int(fields[3]);
    d.y = int(fields[4]);
    d.rotation = Rotation(fields[5]);
    d.width = int(fields[6]);
    d.height = int(fields[7]);
    d.widthMm = int(fields[8]);
    d.heightMm = int(fields[9]);
    d.outputs.assign(fields.begin() + fixedFields, fields.begin() + long(fixedFields + outputs));
    record.holders.clear();
    for (auto field = fields.begin() + long(fixedFields + outputs); field != fields.end(); ++field) {
        // Ids of ended runs are dropped here, so the next write leaves them out and a run that
        // died no longer keeps the record.
        if (isAlive(pid_t(*field))) record.holders.push_back(pid_t(*field));
    }
    return true;
}

void writeRecord(Display* display, const DesktopRecord& record) {
    const ScreenConfiguration& d = record.desktop;
    std::vector<long> fields = {recordVersion, long(d.crtc), long(d.mode), d.x, d.y, long(d.rotation), d.width,
                                d.height, d.widthMm, d.heightMm, long(d.outputs.size())};
    fields.insert(fields.end(), d.outputs.begin(), d.outputs.end());
    fields.insert(fields.end(), record.holders.begin(), record.holders.end());
    XChangeProperty(display, DefaultRootWindow(display), recordAtom(display), XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(fields.data()), int(fields.size()));
}

}  // namespace

ServerGrab::ServerGrab(Display* display) : display_(display) { XGrabServer(display_); }

// XSync sends the ungrab, and the requests made under the grab, to the server before the
// destructor returns.
ServerGrab::~ServerGrab() {
    XUngrabServer(display_);
    XSync(display_, False);
}

bool joinDesktopRecord(Display* display, pid_t holder, ScreenConfiguration& desktop) {
    DesktopRecord record;
    // A record whose runs all ended without putting the desktop back is stale.
    if (!parseRecord(readFields(display), record) || record.holders.empty()) return false;
    // The same run joining twice is listed once, so one leave removes it.
    if (std::find(record.holders.begin(), record.holders.end(), holder) == record.holders.end()) {
        record.holders.push_back(holder);
    }
    writeRecord(display, record);
    desktop = record.desktop;
    return true;
}

void startDesktopRecord(Display* display, pid_t holder, const ScreenConfiguration& desktop) {
    writeRecord(display, DesktopRecord{desktop, {holder}});
}

bool leaveDesktopRecord(Display* display, pid_t holder, ScreenConfiguration& desktop) {
    DesktopRecord record;
    // With no readable record there is nothing to share: true, with `desktop` left as it was.
    if (!parseRecord(readFields(display), record)) return true;
    record.holders.erase(std::remove(record.holders.begin(), record.holders.end(), holder), record.holders.end());
    if (!record.holders.empty()) {
        writeRecord(display, record);
        // Other runs still hold a changed mode, so this run must not put the desktop back.
        return false;
    }
    XDeleteProperty(display, DefaultRootWindow(display), recordAtom(display));
    desktop = record.desktop;
    return true;
}

}  // namespace platform

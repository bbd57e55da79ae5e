#include "services/Gamepad.h"

#include <SDL.h>

#include <QFileSystemWatcher>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace quillfin::services {

namespace {

// After /dev/input changes the system still has to set the new node up (permissions, udev's
// own announcement) before SDL sees it: a few looks, spread out, then nothing until the next
// change.
constexpr std::array<int, 4> kHotplugLooksMs = {50, 250, 1000, 3000};

const char* const kInputFolder = "/dev/input";

}  // namespace

struct Gamepad::Controller {
    SDL_GameController* handle = nullptr;
    int instanceId = -1;
    int fd = -1;  // our own reader on the controller's node, only to learn when it has news
    std::unique_ptr<QSocketNotifier> notifier;

    ~Controller()
    {
        notifier.reset();
        if (fd >= 0)
            ::close(fd);
        if (handle)
            SDL_GameControllerClose(handle);
    }
};

Gamepad::Gamepad(PlaceQuery place, EdgeHandler handler, QObject* parent)
    : QObject(parent),
      place_(std::move(place)),
      handler_(std::move(handler))
{
    poll_.setInterval(kPollMs);
    poll_.setTimerType(Qt::PreciseTimer);
    connect(&poll_, &QTimer::timeout, this, &Gamepad::update);
    hotplug_.setSingleShot(true);
    connect(&hotplug_, &QTimer::timeout, this, [this] {
        update();
        if (++hotplugStep_ < static_cast<int>(kHotplugLooksMs.size()))
            hotplug_.start(kHotplugLooksMs[hotplugStep_] - kHotplugLooksMs[hotplugStep_ - 1]);
    });
}

Gamepad::~Gamepad()
{
    controllers_.clear();
    if (started_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Gamepad::start(std::string* error)
{
    if (started_)
        return true;
    // SDL would otherwise take SIGINT and SIGTERM for an event loop we never run.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (error)
            *error = std::string("Game controllers cannot be used: ") + SDL_GetError();
        return false;
    }
    started_ = true;
    watcher_ = new QFileSystemWatcher(this);
    if (watcher_->addPath(QString::fromLatin1(kInputFolder)))
        connect(watcher_, &QFileSystemWatcher::directoryChanged, this, &Gamepad::hotplugSoon);
    update();
    return true;
}

void Gamepad::hotplugSoon()
{
    hotplugStep_ = 0;
    hotplug_.start(kHotplugLooksMs[0]);
}

void Gamepad::update()
{
    if (!started_)
        return;
    // Pumping runs SDL's device detection and reads the open controllers.
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: open(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: close(event.cdevice.which); break;
        default: break;
        }
    }
    readPads();
}

void Gamepad::open(int deviceIndex)
{
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle)
        return;
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    // The added event of a controller found at start comes after we opened it already.
    const auto known =
        std::find_if(controllers_.begin(), controllers_.end(), [id](const auto& c) { return c->instanceId == id; });
    if (known != controllers_.end()) {
        SDL_GameControllerClose(handle);  // SDL counts opens: give back the second one
        return;
    }
    auto c = std::make_unique<Controller>();
    c->handle = handle;
    c->instanceId = id;
    if (const char* path = SDL_GameControllerPath(handle)) {
        c->fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (c->fd >= 0) {
            c->notifier = std::make_unique<QSocketNotifier>(c->fd, QSocketNotifier::Read);
            const int fd = c->fd;
            connect(c->notifier.get(), &QSocketNotifier::activated, this, [this, fd] {
                // Our copy of the news only wakes us; SDL reads its own.
                char sink[512];
                while (::read(fd, sink, sizeof sink) > 0) {
                }
                update();
            });
        }
    }
    controllers_.push_back(std::move(c));
    reschedulePolling();
}

void Gamepad::close(int instanceId)
{
    const auto before = controllers_.size();
    std::erase_if(controllers_, [instanceId](const auto& c) { return c->instanceId == instanceId; });
    // What it held is let go at the next read.
    rule_.removePad(instanceId);
    if (controllers_.size() != before)
        reschedulePolling();
}

void Gamepad::reschedulePolling()
{
    const bool anyWithoutNode =
        std::any_of(controllers_.begin(), controllers_.end(), [](const auto& c) { return !c->notifier; });
    if (anyWithoutNode && !poll_.isActive())
        poll_.start();
    else if (!anyWithoutNode)
        poll_.stop();
}

void Gamepad::readPads()
{
    for (const auto& c : controllers_) {
        const auto button = [&c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c->handle, b) != 0; };
        policy::PadRule::PadState state;
        state.stickX = SDL_GameControllerGetAxis(c->handle, SDL_CONTROLLER_AXIS_LEFTX);
        state.dpadLeft = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        state.dpadRight = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        state.x = button(SDL_CONTROLLER_BUTTON_X);
        state.y = button(SDL_CONTROLLER_BUTTON_Y);
        state.a = button(SDL_CONTROLLER_BUTTON_A);
        state.start = button(SDL_CONTROLLER_BUTTON_START);
        rule_.setPad(c->instanceId, state);
    }
    for (const Edge& e : rule_.edges(place_ ? place_() : Place::Nowhere))
        handler_(e);
}

}  // namespace quillfin::services

#pragma once

namespace platform {

// A shared library opened only when it is first needed, so that a run that never needs it
// neither loads it nor keeps its pages.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* fileName) : fileName_(fileName) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library (once); false when it cannot be loaded.
    bool open();
    // Lets go of the library; its functions must not be called any more.
    void close();

    // Sets `function` to the library's function of that name; false when there is none.
    template <typename Function>
    bool resolve(Function& function, const char* name) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    const char* fileName_;
    void* handle_ = nullptr;
};

}  // namespace platform

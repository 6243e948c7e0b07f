# Sourced by the scripts that build: the environment their cmake runs in.
# cmake finds its own files through PATH, which a caller such as `env -i`
# may not pass on.
export PATH="${PATH:-/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin}"
# Ninja where it is installed, otherwise CMake's default (make). A build
# directory keeps the generator it was made with.
if command -v ninja >/dev/null 2>&1; then export CMAKE_GENERATOR="${CMAKE_GENERATOR:-Ninja}"; fi

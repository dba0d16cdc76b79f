# The one entry point: `make run` and `make test` set up everything on a fresh Debian machine.
BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
WINDOWS_DIR ?= build-windows
SOFTWARE_DIR ?= build-software
# The Linux cross builds, each in build-cross-<arch>, tested under qemu-user.
CROSS_ARCHES ?= arm64 armhf s390x
# How many of the million texts that guard the answers each cross build's normq-cli is compared on
# with this machine's: a prefix by default, to bound CI's time, since under qemu a program runs 10
# to 50 times slower and the software extended real is slower than x87 besides;
# CROSS_TEXTS=1000000 for the whole million.
CROSS_TEXTS ?= 200000
# Every time that a build or a package carries (the archive members, the icon in the window's
# resources) is this one, the last commit's, so that the package is the same byte for byte
# wherever and whenever it is made. In every target, so that a build made before `make package`
# carries it too.
export SOURCE_DATE_EPOCH ?= $(shell bash scripts/source_date_epoch.sh)

CROSS_TESTS = $(addprefix test-cross-,$(CROSS_ARCHES))
triplet_arm64 = aarch64-linux-gnu
triplet_armhf = arm-linux-gnueabihf
triplet_s390x = s390x-linux-gnu

.PHONY: all build deps test run package sanitize fuzz lint bench clean windows-deps windows \
	test-windows windows-package test-software cross-deps native-cli test-cross $(CROSS_TESTS)

all: build

deps:
	@bash scripts/install-deps.sh

# The project's own builds treat warnings as errors; a packager running CMake directly does not.
# One configure line for each build, Linux's and the Windows cross build's.
CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DNORMQ_WERROR=ON $(CMAKE_FLAGS)
CONFIGURE_WINDOWS = cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	-DCMAKE_BUILD_TYPE=Release -DNORMQ_WERROR=ON $(CMAKE_FLAGS)

build: deps
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The large inputs (a few gigabytes streamed through pipes, and the address-space sweep: about a
# minute) run here, not under the sanitizers, whose shadow memory would break the program's memory
# budget.
test: build
	cd $(BUILD_DIR) && NORMQ_LARGE_TESTS=1 ctest --output-on-failure -j $(JOBS)

# The window needs a graphical session; from a bare terminal, say so instead of starting it.
run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY$$QT_QPA_PLATFORM" ]; then \
		echo "make run: normq needs a graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set); in a terminal, use $(BUILD_DIR)/bin/normq-cli" >&2; \
		exit 2; \
	fi
	$(BUILD_DIR)/bin/normq

# The whole suite again on the program's own software extended real in place of x87's, as processors
# without x87 build it; then the million texts that guard the answers, which must be byte for byte
# the hardware build's.
test-software: build
	cmake -S . -B $(SOFTWARE_DIR) -DCMAKE_BUILD_TYPE=Release -DNORMQ_WERROR=ON \
		-DNORMQ_SOFTWARE_EXTENDED=ON $(CMAKE_FLAGS)
	cmake --build $(SOFTWARE_DIR) -j $(JOBS)
	cd $(SOFTWARE_DIR) && ctest --output-on-failure -j $(JOBS) --label-exclude package
	bash tests/cross/compare_answers.sh --million 1000000 $(BUILD_DIR)/bin/normq-cli \
		$(SOFTWARE_DIR)/bin/normq-cli

# The Debian package, $(BUILD_DIR)/normq_<version>_<arch>.deb (amd64 on x86-64), reproducible
# (SOURCE_DATE_EPOCH).
package: build
	cd $(BUILD_DIR) && cpack -G DEB

# The whole test suite of this tree, whatever it holds, under AddressSanitizer and UBSan; all but
# the package's test, since packages are made from the release build.
sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORMQ_SANITIZE=ON \
		-DNORMQ_WERROR=ON
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && \
	ASAN_OPTIONS=abort_on_error=1:halt_on_error=1:detect_leaks=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	ctest --output-on-failure -j $(JOBS) --label-exclude package

fuzz: deps
	FUZZ_DIR=$(FUZZ_DIR) FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz.sh

lint: build
	BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) bash scripts/lint.sh

bench: build
	cmake --build $(BUILD_DIR) -j $(JOBS) --target normq_bench bare_window bare_convert_c \
		bare_convert_cxx normq_conversion_bench
	BUILD_DIR=$(BUILD_DIR) bash bench/run.sh

# Windows, cross-built with MinGW-w64: $(WINDOWS_DIR)/bin/normq-cli.exe and the window normq.exe.
windows-deps:
	@bash scripts/install-deps.sh --windows

windows: windows-deps
	$(CONFIGURE_WINDOWS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

# The Windows build's tests under Wine; normq-cli.exe is compared with the Linux normq-cli, which is
# built first and named to the Windows build here, where it exists.
test-windows: deps windows native-cli
	$(CONFIGURE_WINDOWS) -DNORMQ_LINUX_CLI=$(CURDIR)/$(BUILD_DIR)/bin/normq-cli
	cd $(WINDOWS_DIR) && ctest --output-on-failure -j $(JOBS)

# The Windows packages: $(WINDOWS_DIR)/normq-<version>-windows-x64.zip and the installer
# $(WINDOWS_DIR)/normq-<version>-setup-x64.exe.
windows-package: windows
	cmake --build $(WINDOWS_DIR) --target windows_package

# This machine's normq-cli alone, which the cross builds' programs are compared with.
native-cli: deps
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target normq-cli

# Linux on arm64, armhf and s390x, cross-built without the window (no Qt for those targets here)
# and tested under qemu-user: each build's tests, then its normq-cli's answers compared byte for
# byte with this machine's, on the texts of the tables of cases and on CROSS_TEXTS of the million
# texts. One target per architecture (test-cross-arm64, ...), so that a failure names it; with
# make -k the others still run.
cross-deps:
	@bash scripts/install-deps.sh --cross

test-cross: $(CROSS_TESTS)

# Two sweeps that take minutes under emulation and check nothing there that the native run and the
# tables compared byte for byte do not: the quantile's monotony over 36,000 probabilities, and the
# portable 128-bit integers against __int128 on random operands (their table runs everywhere).
CROSS_SKIPPED = NormalQuantile.IncreasesWithP|PortableInt128.AgreesWithTheNativeOnRandomOperands

$(CROSS_TESTS): test-cross-%: cross-deps native-cli
	cmake -S . -B build-cross-$* -DCMAKE_TOOLCHAIN_FILE=cmake/cross/$(triplet_$*).cmake \
		-DNORMQ_WINDOW=OFF -DCMAKE_BUILD_TYPE=Release -DNORMQ_WERROR=ON \
		-DNORMQ_NATIVE_CLI=$(CURDIR)/$(BUILD_DIR)/bin/normq-cli \
		-DNORMQ_CROSS_TEXTS=$(CROSS_TEXTS) $(CMAKE_FLAGS)
	cmake --build build-cross-$* -j $(JOBS)
	cd build-cross-$* && ctest --output-on-failure -j $(JOBS) -E '$(CROSS_SKIPPED)'

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WINDOWS_DIR) $(SOFTWARE_DIR) \
		$(addprefix build-cross-,$(CROSS_ARCHES))

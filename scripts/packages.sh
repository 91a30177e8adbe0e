# Package lists shared by play.sh and test.sh.
# Never add libsdl1.2-compat-dev: it conflicts with libsdl1.2-dev and swaps
# SDL 1.2 for a shim.
build_packages=(g++ make cmake pkg-config libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev
    libgl-dev libglu1-mesa-dev libgl1-mesa-dri libx11-dev libxrandr-dev dpkg-dev
    python3-pil python3-numpy vorbis-tools
    fonts-quicksand fonts-comfortaa fonts-leckerli-one fonts-lato fonts-dejavu-core)
test_packages=(googletest libgtest-dev libgmock-dev xvfb xauth xdotool x11-utils x11-apps
    x11-xserver-utils libsdl1.2-compat imagemagick libxtst-dev clang libclang-rt-14-dev
    desktop-file-utils appstream lintian openbox pulseaudio valgrind)

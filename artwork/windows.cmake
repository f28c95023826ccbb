# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The Windows build's pictures and the program's icon. The renderer runs at build
# time, so it is built for the host, as a project of its own.
include(ExternalProject)
set(host_tools ${CMAKE_CURRENT_BINARY_DIR}/host-tools)
ExternalProject_Add(host_tools
    SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tools
    BINARY_DIR ${host_tools}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_BYPRODUCTS ${host_tools}/rendericon
    EXCLUDE_FROM_ALL ON)
set(rendericon ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${host_tools}/rendericon)

# Each picture at 1x, 2x and 3x of its 32-pixel design size (name-32.png,
# name-64.png, name-96.png), the window icon also at 128 and 256 for task
# switchers: QIcon takes the nearest larger size for each request and scales
# it down, so the pictures stay sharp on scaled screens. The stopwatch and the
# buttons grow with the layout, min(w/792, h/554) of the window in device
# pixels: at 3840x2160, whatever the scaling, 3.9 times their design sizes of
# 32 and 24 pixels, 125 and 94 pixels; 192 keeps them sharp up to 3840x2400
# (139) and 5120x2880 (166).
set(png_dir ${CMAKE_CURRENT_BINARY_DIR}/artwork)
set(pngs)
set(layout_scaled image1 next next-disabled next-pressed exit)
foreach(svg IN LISTS artwork_svgs)
    get_filename_component(name ${svg} NAME_WE)
    set(sizes 32 64 96)
    if(name STREQUAL "metrolle")
        list(APPEND sizes 128 256)
    elseif(name IN_LIST layout_scaled)
        list(APPEND sizes 128 192)
    endif()
    foreach(size IN LISTS sizes)
        set(png ${png_dir}/${name}-${size}.png)
        add_custom_command(OUTPUT ${png}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
            COMMAND ${rendericon} ${CMAKE_CURRENT_SOURCE_DIR}/${svg} ${png} ${size}
            DEPENDS host_tools ${host_tools}/rendericon ${svg}
            COMMENT "Rendering ${name} at ${size} pixels")
        list(APPEND pngs ${png})
    endforeach()
endforeach()
qt_add_resources(metrolle_artwork artwork PREFIX /metrolle BASE ${png_dir} FILES ${pngs})

# The program's icon as Explorer and the taskbar show it; the program's
# resources (shell/windows.cmake) take it from here.
set(ico ${CMAKE_CURRENT_BINARY_DIR}/metrolle.ico)
add_custom_command(OUTPUT ${ico}
    COMMAND ${rendericon} ${CMAKE_CURRENT_SOURCE_DIR}/resources/metrolle.svg ${ico} 16 24 32 48 64 256
    DEPENDS host_tools ${host_tools}/rendericon resources/metrolle.svg
    COMMENT "Rendering the Windows icon")
add_custom_target(windows_icon DEPENDS ${ico})
set(METROLLE_WINDOWS_ICON ${ico} CACHE INTERNAL "The program's Windows icon, rendered at build time")

# The installer's welcome and header pictures at twice the size of their
# places at 96 dpi (164x314 and 150x57): the installer is DPI-aware and fits
# them to their places, sharp up to 200 % scaling.
set(installer_pages)
foreach(page welcome:328:628 header:300:114)
    string(REPLACE ":" ";" page ${page})
    list(GET page 0 name)
    list(GET page 1 width)
    list(GET page 2 height)
    set(bmp ${CMAKE_CURRENT_BINARY_DIR}/installer-${name}.bmp)
    add_custom_command(OUTPUT ${bmp}
        COMMAND ${rendericon} ${CMAKE_CURRENT_SOURCE_DIR}/resources/metrolle.svg ${bmp} ${width} ${height}
        DEPENDS host_tools ${host_tools}/rendericon resources/metrolle.svg
        COMMENT "Rendering the installer's ${name} picture")
    list(APPEND installer_pages ${bmp})
    string(TOUPPER ${name} name)
    set(METROLLE_INSTALLER_${name} ${bmp} CACHE INTERNAL "The installer's ${name} picture")
endforeach()
add_custom_target(installer_pages ALL DEPENDS ${installer_pages})

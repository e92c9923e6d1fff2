# shellcheck shell=bash
# The checks of run-package-test (sourced by it): each function is one
# check, prints what it saw and returns non-zero when it fails. They use
# run-package-test's variables: work, deb, zip, version, here, source_dir,
# windows_build, package_name.

occt_data=/usr/share/opencascade/data
share=/usr/share/velmor-render
mkdir -p "$work/home"

# as_user COMMAND...: runs the command as a user's shell would, with the
# system's PATH and nothing of this build in the environment.
as_user() {
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$work/home" LANG=C.UTF-8 "$@"
}

# our_libraries_lie_in PROGRAM FOLDER: every library of ours that PROGRAM
# loads is found in FOLDER.
our_libraries_lie_in() {
    local folder status=0 name path
    folder=$(realpath -- "$2") || return 1
    while read -r name _ path _; do
        path=$(realpath -- "$path")
        echo "$name => $path"
        [ "$(dirname -- "$path")" = "$folder" ] || status=1
    done < <(ldd "$1" | grep -F libVelmor)
    return $status
}

# is_png FILE WIDTH HEIGHT: FILE is a whole PNG of that size.
is_png() {
    local facts
    facts=$("$here/png-facts" "$1") || return 1
    echo "$1: $facts"
    [ "$(cut -d' ' -f1-2 <<<"$facts")" = "$2 $3" ]
}

zip_holds_the_program_readme_and_licence() {
    local top listing
    top=$(basename "$zip" .zip)
    listing=$(python3 -c 'import sys, zipfile; print("\n".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip") || return 1
    echo "$listing"
    [ "$listing" = "$(printf '%s\n' "$top/LICENSE.txt" "$top/README.txt" "$top/tovrin.exe")" ] || return 1
    python3 -m zipfile -e "$zip" "$work/zip" || return 1
    cmp "$work/zip/$top/LICENSE.txt" "$source_dir/LICENSE" &&
        cmp "$work/zip/$top/README.txt" "$source_dir/tovrin/packaging/README.txt"
}

zipped_tovrin_runs() {
    local program output
    program=$work/zip/$(basename "$zip" .zip)/tovrin.exe
    output=$("$source_dir/tovrin/tests/support/wine/run-under-wine" \
        "$windows_build/wineprefix-package" "$program" ver 2>&1) || return 1
    echo "$output"
    grep -q "^Tovrin: " <<<"$output"
}

velmor_render_is_on_path() {
    local found
    found=$(as_user sh -c 'command -v velmor-render')
    echo "velmor-render: $found"
    [ "$found" = /usr/bin/velmor-render ]
}

# The version is the package's, and the plug-in the installed one.
version_is_the_packages() {
    local output
    output=$(as_user velmor-render --version) || return 1
    echo "$output"
    [ "$(head -n 1 <<<"$output")" = "velmor-render $version" ] &&
        grep -qF "(/usr/lib/libVelmorImage.so" <<<"$output"
}

renders_from_path() {
    mkdir -p "$work/user" &&
        (cd "$work/user" && as_user velmor-render "$occt_data/iges/hammer.iges" -o hammer.png -W 320 -H 200) &&
        is_png "$work/user/hammer.png" 320 200
}

renders_the_sample() {
    local output
    mkdir -p "$work/sample" || return 1
    output=$(cd "$work/sample" && as_user velmor-render) || return 1
    echo "$output"
    grep -qF "$share/sample.step -> sample.png" <<<"$output" &&
        is_png "$work/sample/sample.png" 1024 1024
}

manual_page_is_installed() {
    local page=/usr/share/man/man1/velmor-render.1.gz
    zcat "$page" >"$work/velmor-render.1" || return 1
    grep -E '^\.TH ' "$work/velmor-render.1"
    grep -qE "^\.TH VELMOR-RENDER \"1\" .*\"velmor-render $version\"" "$work/velmor-render.1" &&
        grep -qF -- '\-\-output' "$work/velmor-render.1" &&
        grep -qF 'Models read:' "$work/velmor-render.1"
}

# offered WORD...: what the installed completion offers for the last word
# of the command line WORD..., sorted, on one line.
offered() {
    (cd "$work/completion" && as_user bash -c '
        . /usr/share/bash-completion/completions/velmor-render
        spec=$(complete -p velmor-render) || exit 1
        function=${spec#*-F }
        function=${function%% *}
        COMP_WORDS=("$@")
        COMP_CWORD=$(($# - 1))
        COMP_LINE="$*"
        COMP_POINT=${#COMP_LINE}
        "$function" velmor-render "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd" "' offered "$@")
}

completion_rows() {
    local status=0 name words expected got
    mkdir -p "$work/completion/models" || return 1
    touch "$work/completion/part.step" "$work/completion/Gear.STL" "$work/completion/notes.txt"
    # name | command line (the last word is completed) | what is offered
    while IFS='|' read -r name words expected; do
        read -ra words <<<"$words"
        [ "${words[-1]}" = "''" ] && words[-1]=""
        got=$(offered "${words[@]}")
        if [ "$got" = "$expected" ]; then
            echo "$name: $got"
        else
            echo "$name: offered \"$got\", wanted \"$expected\""
            status=1
        fi
    done <<'ROWS'
options by their start|velmor-render --ou|--output --output-dir
model files by extension, in any case, and folders|velmor-render ''|Gear.STL models part.step
any file or folder after --output|velmor-render -o ''|Gear.STL models notes.txt part.step
folders after --output-dir|velmor-render -d ''|models
picture formats for the last item of a list|velmor-render -f png,j|png,jpeg png,jpg
nothing for a number|velmor-render -W ''|
ROWS
    return $status
}

cmake_package_program() {
    as_user cmake -S "$here/consumer" -B "$work/consumer" -G Ninja >/dev/null &&
        as_user cmake --build "$work/consumer" &&
        as_user "$work/consumer/render-with-plugin" "$share/sample.step" "$work/consumer.png" 320 200 &&
        is_png "$work/consumer.png" 320 200 &&
        our_libraries_lie_in "$work/consumer/render-with-plugin" /usr/lib
}

pkg_config_program() {
    local flags
    flags=$(as_user pkg-config --cflags --libs velmor-image) || return 1
    echo "pkg-config: $flags"
    # shellcheck disable=SC2086 # the flags are words
    as_user g++ -std=c++17 -o "$work/pkg-config-program" "$here/consumer/RenderWithPlugin.cxx" $flags &&
        as_user "$work/pkg-config-program" "$share/sample.step" "$work/pkg-config.png" 200 120 &&
        is_png "$work/pkg-config.png" 200 120
}

installed_headers_compile() {
    local header
    dpkg -L "$package_name" | grep -E '^/usr/include/.*\.hxx$' | sort | while read -r header; do
        case $header in
        /usr/include/VelmorImage/*) echo "#include <${header#/usr/include/VelmorImage/}>" ;;
        *) echo "#include <${header#/usr/include/}>" ;;
        esac
    done >"$work/all-headers.cxx"
    echo "$(wc -l <"$work/all-headers.cxx") headers"
    [ -s "$work/all-headers.cxx" ] || return 1
    # shellcheck disable=SC2046 # the flags are words
    as_user g++ -std=c++17 -fsyntax-only $(pkg-config --cflags velmor-image) "$work/all-headers.cxx"
}

java_example() {
    local jar=/usr/share/java/velmor-image.jar
    mkdir -p "$work/java" &&
        as_user javac -encoding UTF-8 -Xlint:all -Werror -cp "$jar" -d "$work/java" \
            "/usr/share/doc/$package_name/examples/RenderModel.java" &&
        as_user java -Xcheck:jni -cp "$jar:$work/java" RenderModel "$share/sample.step" \
            "$work/java.png" 320 200 &&
        is_png "$work/java.png" 320 200
}

csharp_example() {
    local assembly=/usr/lib/cli/velmor-image/VelmorImageBindings.dll
    mkdir -p "$work/csharp" && cp "$assembly" "$work/csharp/" &&
        as_user mcs -nologo -warnaserror+ -r:"$work/csharp/VelmorImageBindings.dll" \
            -out:"$work/csharp/RenderModel.exe" "/usr/share/doc/$package_name/examples/RenderModel.cs" &&
        as_user mono "$work/csharp/RenderModel.exe" "$share/sample.step" "$work/csharp.png" 320 200 &&
        is_png "$work/csharp.png" 320 200
}

# A model file of each extension the importer reads.
sample_of() {
    case $1 in
    .step | .stp) echo "$share/sample.step" ;;
    .iges | .igs) echo "$occt_data/iges/hammer.iges" ;;
    .brep) echo "$occt_data/occ/Ball.brep" ;;
    .rle) echo "$occt_data/occ/CrankArm.rle" ;;
    .stl) echo "$occt_data/stl/bearing.stl" ;;
    .gltf | .glb | .obj) echo "$work/meshes/tetrahedron$1" ;;
    *) return 1 ;;
    esac
}

# thumbnail_of EXTENSION MIME_TYPE: a file of that extension has that MIME
# type, and the thumbnailer that serves the type draws a 128-pixel picture
# of it on a transparent background, as a file manager would ask.
thumbnail_of() {
    local extension=$1 type=$2 sample file found facts width height colour transparent opaque corner
    sample=$(sample_of "$extension") || {
        echo "no sample model for $extension: add one to sample_of in checks.sh"
        return 1
    }
    file=$work/thumbnails/model$extension
    cp "$sample" "$file" || return 1
    found=$(gio info -a standard::content-type "$file" | sed -n 's/^ *standard::content-type: //p')
    echo "MIME type of $file: $found"
    [ "$found" = "$type" ] || return 1
    as_user "$here/run-thumbnailer" "$type" "$file" "$file.png" 128 || return 1
    facts=$("$here/png-facts" "$file.png") || return 1
    echo "thumbnail: $facts"
    # 128 x 128 RGBA, the corner transparent, something drawn.
    read -r width height colour transparent opaque corner <<<"$facts"
    [ "$width $height $colour $corner" = "128 128 6 corner-transparent" ] &&
        [ "$opaque" -gt 0 ] && [ "$transparent" -gt 0 ]
}

# The model files the thumbnail checks copy: the meshes are made here.
prepare_thumbnails() {
    mkdir -p "$work/thumbnails" && "$here/make-mesh-samples" "$work/meshes"
}

nothing_is_left() {
    local status=0 path
    if dpkg -s "$package_name" >/dev/null 2>&1; then
        echo "dpkg still knows $package_name"
        status=1
    fi
    while read -r path; do
        path=/${path#./}
        path=${path%/}
        [ -e "$path" ] || [ -L "$path" ] || continue
        # A folder others use stays (not empty, or another package's).
        if [ -d "$path" ] && [ ! -L "$path" ]; then
            [ -n "$(ls -A "$path")" ] || dpkg -S "$path" >/dev/null 2>&1 || {
                echo "left: $path/"
                status=1
            }
        else
            echo "left: $path"
            status=1
        fi
    done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t)
    if as_user sh -c 'command -v velmor-render'; then
        echo "velmor-render is still on PATH"
        status=1
    fi
    if ldconfig -p | grep -F libVelmor; then
        echo "the dynamic linker still knows the libraries above"
        status=1
    fi
    # The MIME types the package defined are gone from the database, unless
    # another package defines them too.
    local type
    for type in $(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' \
        "$here/../thumbnailer/velmor-render-mime.xml"); do
        if grep -qxF "$type" /usr/share/mime/types &&
            ! grep -lqF "type=\"$type\"" /usr/share/mime/packages/*.xml; then
            echo "the MIME database still has $type"
            status=1
        fi
    done
    return $status
}

runs_from_another_prefix() {
    local moved=$work/moved
    dpkg-deb -x "$deb" "$moved" || return 1
    as_user "$moved/usr/bin/velmor-render" -q "$occt_data/occ/Ball.brep" -o "$work/moved.png" -W 200 -H 100 &&
        is_png "$work/moved.png" 200 100 &&
        our_libraries_lie_in "$moved/usr/libexec/velmor-render-program" "$moved/usr/lib"
}

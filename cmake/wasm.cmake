# SPDX-License-Identifier: GPL-3.0-or-later
# The browser's engine: the same sources through emscripten (emcmake cmake ... ; see web/).
# QUILL_WASM_THREADS chooses between the two builds: threads as Web Workers over shared memory
# (the page must be cross-origin isolated), or one thread that lets the browser's messages in
# through Asyncify while it waits and, a few times a second, while it searches.
option(QUILL_WASM_THREADS "Build the threaded browser engine (else the single-threaded one)" ON)

# A call costs more in wasm than natively: V8's wasm code keeps no register across a call, so
# the caller spills every live value. Inlining deeper than -O3 does (threshold 250) measured
# +6 to +7 % in both builds (docs/BROWSER.md, "Speed").
target_compile_options(quill_core PUBLIC "SHELL:-mllvm -inline-threshold=2000")
# Whole-program optimization at the link: the hot calls between files (capture generator, sort,
# pawn cache, table probe) can be inlined too. wasm-ld optimizes at its -O2 unless told, and
# takes the threshold again for its own inliner. The single-threaded build +6 to +8 %, the
# threaded one about +1 % (docs/BROWSER.md, "Speed").
target_compile_options(quill_core PUBLIC -flto)
set(QUILL_WASM_LTO -flto -Wl,--lto-O3 "SHELL:-Wl,-mllvm,-inline-threshold=2000")

set(QUILL_WASM_LINK ${QUILL_WASM_LTO}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=96MB -sMAXIMUM_MEMORY=2GB -sTOTAL_STACK=4MB -sEXIT_RUNTIME=1)

if(QUILL_WASM_THREADS)
  set(QUILL_WASM_SUFFIX "")
  target_compile_options(quill_core PUBLIC -pthread)
  list(APPEND QUILL_WASM_LINK -pthread
    # main runs on a thread of its own, so the Worker's thread stays free to take messages
    -sPROXY_TO_PTHREAD=1
    # main, the loop, the reader and a few search threads start without waiting for a Worker
    -sPTHREAD_POOL_SIZE=8)
else()
  set(QUILL_WASM_SUFFIX "_st")
  list(APPEND QUILL_WASM_LINK -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=262144 -sASYNCIFY_IMPORTS=quill_turn_event_loop)
endif()

# A factory (Quill) that a Worker or Node calls; compiled asynchronously, because the
# threaded glue's Workers expect the factory's promise (web/engine/ keeps Node's fetch away).
target_link_options(quill PRIVATE ${QUILL_WASM_LINK}
  -sMODULARIZE=1 -sEXPORT_NAME=Quill -sENVIRONMENT=web,worker,node
  -sEXPORTED_FUNCTIONS=_main,_quill_post_line,_quill_post_end,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,stringToUTF8,lengthBytesUTF8)
set_target_properties(quill PROPERTIES OUTPUT_NAME quill${QUILL_WASM_SUFFIX})

# The benchmark runs under Node with the test positions inside it, compiled at once: the glue
# would fetch its .wasm otherwise, and Node's fetch reads no local file.
target_link_options(quill_bench PRIVATE ${QUILL_WASM_LINK} -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0
  --embed-file ${PROJECT_SOURCE_DIR}/tests/data/wac.epd@/tests/data/wac.epd)
set_target_properties(quill_bench PROPERTIES OUTPUT_NAME quill_bench${QUILL_WASM_SUFFIX})

#!/usr/bin/perl
# The browser build in Debian's Firefox ESR, in a real window under Xvfb (where Firefox has
# WebGL), driven through Marionette:
#
#     perl firefox_test.pl SITE OUT_DIR
#
# The packed build in SITE is served from 127.0.0.1 by the build's own server (app/web/serve.py),
# as a static host should serve it; the test taps start, waits for the home screen and checks
# that it is drawn, chooses the girl in front, plays, and waits for the spa. It prints the page's
# weight (bytes of every file once the rest of the content is in, and of those fetched before the
# start was ready), its first bytes and its times, checks the drawing buffer against
# its budget, and leaves screenshots of the home screen and the spa in OUT_DIR. Exits 77 (a skip)
# when the build is missing or Firefox cannot start here, 1 on a fault.
use strict;
use warnings;

use File::Path qw(make_path);
use FindBin;
use Time::HiRes qw(sleep time);

my $SKIP = 77;
my $server_pid;
my $server;
my $TIMEOUT_S = 90;
my $FEWEST_COLOURS = 16;    # a blank or one-colour frame has far fewer
# Points of the 640 x 960 design area: the girl in front; the play button, placed from the
# bottom edge of the screen.
my @GIRL = (320, 510);
my $PLAY_ABOVE_BOTTOM = 85;

my ($site, $out_dir) = @ARGV;
die "usage: perl firefox_test.pl SITE OUT_DIR\n" unless defined $out_dir;
my $SERVE = "$FindBin::Bin/../../app/web/serve.py";

sub skip {
    print "firefox: $_[0], skipped\n";
    finish($SKIP) if $server_pid;
    exit $SKIP;
}

skip("no packed browser build in $site (scripts/web --build-only builds it)")
    unless -f "$site/build.json";
skip('firefox-esr is not installed') unless -x '/usr/bin/firefox-esr';
skip('Xvfb is not installed') unless -x '/usr/bin/Xvfb';
eval { require Firefox::Marionette; 1 } or skip('the Marionette client is not installed');
make_path($out_dir);

# The site on a free port of 127.0.0.1; the server's first line names its address.
$server_pid = open($server, '-|', $ENV{SALON_PYTHON} // 'python3', '-B', $SERVE, $site, '--port', '0');
die "firefox: no server: $!\n" unless $server_pid;
my $banner = <$server>;
my ($base) = ($banner // '') =~ m{(http://127\.0\.0\.1:\d+)/} or die "firefox: the server did not start\n";

my $firefox;

# Ends Firefox (and the Xvfb its client started) and the server, then exits with `status`.
sub finish {
    my ($status) = @_;
    eval { $firefox->quit() } if $firefox;
    kill 'TERM', $server_pid;
    close($server);
    exit $status;
}

# A real window: without a display the client starts its own Xvfb, and Firefox draws with the
# display's GL (not the surfaceless one of the headless runs). Add-ons allowed keeps Firefox out
# of its safe mode, which turns WebGL off.
delete @ENV{qw(DISPLAY WAYLAND_DISPLAY EGL_PLATFORM)};
$firefox = eval {
    Firefox::Marionette->new(binary => '/usr/bin/firefox-esr', visible => 1, addons => 1,
                             width => 720, height => 1100)
};
skip('firefox-esr could not start: ' . ($@ =~ s/\s+$//r)) unless $firefox;

my @faults;    # what open_page found

# Polls the page's `condition` (a script body) until it is true or the time is up.
sub wait_for {
    my ($condition, $seconds) = @_;
    my $end = time() + ($seconds // $TIMEOUT_S);
    while (time() < $end) {
        my $met = eval { $firefox->script($condition) };
        return 1 if $met;
        sleep 0.1;
    }
    return 0;
}

sub scene_is {
    my ($scene) = @_;
    return "return !!(window.Module && Module._salon_scene && "
         . "Module.UTF8ToString(Module._salon_scene()) === '$scene');";
}

sub screenshot {
    my ($name) = @_;
    my $path = "$out_dir/$name.png";
    open(my $file, '>:raw', $path) or die "firefox: cannot write $path: $!\n";
    print {$file} $firefox->selfie(raw => 1);
    close($file);
}

# A click at a point of the design area, given in frame pixels of the 640 x 960 design; `bottom`
# places the point that far above the screen's bottom edge instead.
sub tap_design {
    my ($x, $y, $bottom) = @_;
    my $point = $firefox->script(<<'JS', args => [$x, $y, defined $bottom ? $bottom : -1]);
        const [x, y, bottom] = arguments;
        const box = document.getElementById("canvas").getBoundingClientRect();
        // The design area is centred in a screen of the frame's shape, as wide as the design
        // on a tall frame, as high on a wide one.
        const scale = Math.min(box.width / 640, box.height / 960);
        const left = box.left + (box.width - 640 * scale) / 2;
        const top = box.top + (box.height - 960 * scale) / 2;
        return bottom >= 0 ? [left + x * scale, box.bottom - bottom * scale]
                           : [left + x * scale, top + y * scale];
JS
    $firefox->perform($firefox->mouse_move(x => int($point->[0]), y => int($point->[1])),
                      $firefox->mouse_down(0), $firefox->mouse_up(0));
}

# The colours of the frame the game just drew, read in the frame after its own (the canvas keeps
# its picture only until the browser shows it).
my $COLOURS = <<'JS';
    return new Promise((resolve) => requestAnimationFrame(() => {
      const canvas = document.getElementById("canvas");
      const copy = document.createElement("canvas");
      copy.width = 160;
      copy.height = Math.round(160 * canvas.height / canvas.width);
      const context = copy.getContext("2d");
      context.drawImage(canvas, 0, 0, copy.width, copy.height);
      const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
      const colours = new Set();
      for (let i = 0; i < pixels.length; i += 4)
        colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3);
      resolve(colours.size);
    }));
JS

# What the page fetched: every file's bytes, and the times from the navigation's start.
my $FIGURES = <<'JS';
    const navigation = performance.getEntriesByType("navigation")[0];
    const files = [navigation].concat(performance.getEntriesByType("resource")).map((entry) => ({
      name: entry.name.replace(/^.*\//, ""),
      bytes: entry.transferSize || entry.encodedBodySize || 0,
      firstByteMs: entry.responseStart,
      endMs: entry.responseEnd,
    }));
    return {files, firstByteMs: navigation.responseStart, readyMs: window.salon.loadedAt,
            startedMs: window.salon.startedAt,
            webgl: Boolean(document.createElement("canvas").getContext("webgl"))};
JS

# The drawing buffer against its budget: at most 2 device pixels per CSS pixel and the pixels of
# the 640 x 960 design area.
my $BUFFER = <<'JS';
    const canvas = document.getElementById("canvas"), box = canvas.getBoundingClientRect();
    const ratio = Math.min(window.devicePixelRatio, 2);
    return {width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height,
            within: canvas.width * canvas.height <= 640 * 960 &&
                    canvas.width <= Math.ceil(box.width * ratio) &&
                    canvas.height <= Math.ceil(box.height * ratio)};
JS

# The page's opening: the figures of its files, once the start button is ready.
sub open_page {
    $firefox->go("$base/salon.html");
    my $ready = wait_for("return !document.getElementById('start').disabled;");
    unless ($ready) {
        my $message = eval { $firefox->script('return salonPage.messageShown();') } // '';
        push @faults, 'the start button never became ready' . ($message ? " (message: $message)" : '');
    }
    push @faults, 'the rest of the content never arrived'
        unless wait_for('return !!(window.Module && Module.salonContentComplete);');
    my $figures = $firefox->script($FIGURES);
    my ($total, $first) = (0, 0);
    for my $file (@{$figures->{files}}) {
        $total += $file->{bytes};
        $first += $file->{bytes} if $file->{endMs} <= ($figures->{readyMs} // 0);
    }
    printf "firefox: Firefox %s, WebGL %s; page weight %.2f MB, %.2f MB of it before the start "
        . "was ready (%s)\n", $firefox->browser_version(), $figures->{webgl} ? 'yes' : 'no',
        $total / 1e6, $first / 1e6,
        join(', ', map { sprintf '%s %.2f MB', $_->{name}, $_->{bytes} / 1e6 } @{$figures->{files}});
    printf "firefox: first bytes %.0f ms after the navigation started; start ready at %.0f ms\n",
        $figures->{firstByteMs}, $figures->{readyMs} // -1;
    return $ready;
}

# The start tap, the home screen drawn, the girl in front chosen, and on into the spa.
sub play {
    $firefox->find_id('start')->click();
    unless (wait_for(scene_is('HomeScene'))) {
        screenshot('firefox_no_home');
        return 'the start tap did not reach the home screen';
    }
    my $home_ms = $firefox->script('return performance.now();');
    sleep 1.2;    # the home screen's fade-in takes no touches
    screenshot('firefox_home');
    my $colours = $firefox->script($COLOURS);
    return "the home screen is not drawn ($colours colours)" if $colours < $FEWEST_COLOURS;
    my $buffer = $firefox->script($BUFFER);
    return sprintf('the drawing buffer %d x %d for %d x %d CSS pixels is over its budget',
                   @{$buffer}{qw(width height cssWidth cssHeight)}) unless $buffer->{within};
    tap_design(@GIRL);
    sleep 0.8;
    tap_design(320, 0, $PLAY_ABOVE_BOTTOM);
    unless (wait_for(scene_is('Spa'), 30)) {
        screenshot('firefox_no_spa');
        return 'choosing the girl in front and play did not reach the spa';
    }
    my $spa_ms = $firefox->script('return performance.now();');
    sleep 2.5;    # the loading fade and the shelf's slide
    screenshot('firefox_spa');
    printf "firefox: home screen %.0f ms after the page opened, spa %.0f ms\n", $home_ms, $spa_ms;
    return '';
}

my $fault = eval { open_page() ? play() : '' } // "the page could not be driven: $@";
push @faults, $fault if $fault;
print "firefox: $_\n" for @faults;
finish(@faults ? 1 : 0);
